/*
 * Keeps the listeners of each key in a doubly linked list that can change while it is being
 * walked. Forward links own the nodes and back links are plain pointers, so unlink must mend both.
 * Add and Remove first sweep out nodes of destroyed receivers, while Fire drops those it meets on
 * its way.
 */
#include "framework/events/EventSystem.h"

#include "engine/core/Log.h"

namespace Korvane::Game {

void EventSystem::warnDuplicate(const std::string& keyText) {
  hr::Debug::LogWarning("Already Register Same Event:" + keyText);
}

void EventSystem::ListenerWrap::List::unlink(Node* n) {
  // Without this copy, relinking below could free `n` while its fields are still needed.
  std::shared_ptr<Node> keep = n->prev ? n->prev->next : head;  // the owning link to n
  if (n->next)
    n->next->prev = n->prev;
  else
    tail = n->prev;
  if (n->prev)
    n->prev->next = n->next;
  else
    head = n->next;
  // A removed node points nowhere, so a walk standing on it ends unless it noted its
  // successor before the listener ran.
  n->next.reset();
  n->prev = nullptr;
  n->inList = false;
}

void EventSystem::ListenerWrap::List::dropDead() {
  for (Node* n = head.get(); n;) {
    // Read before unlink, which clears the node's own link and may free it.
    Node* next = n->next.get();
    if (n->fn.dead()) unlink(n);
    n = next;
  }
}

bool EventSystem::ListenerWrap::Add(const OnEvent& listener) {
  if (!m_EventList) m_EventList = std::make_unique<List>();
  m_EventList->dropDead();
  for (Node* n = m_EventList->head.get(); n; n = n->next.get())
    if (n->fn == listener) return false;
  auto node = std::make_shared<Node>();
  node->fn = listener;
  node->inList = true;
  node->prev = m_EventList->tail;
  if (m_EventList->tail)
    m_EventList->tail->next = node;
  else
    m_EventList->head = node;
  m_EventList->tail = node.get();
  return true;
}

void EventSystem::ListenerWrap::Remove(const OnEvent& listener) {
  if (!m_EventList) return;
  m_EventList->dropDead();
  // Add refuses duplicates, so the first match is the only one.
  for (Node* n = m_EventList->head.get(); n; n = n->next.get())
    if (n->fn == listener) {
      m_EventList->unlink(n);
      return;
    }
}

bool EventSystem::ListenerWrap::Fire(int key, const EventParams& param) {
  if (!m_EventList) return false;
  std::shared_ptr<Node> node = m_EventList->head;
  while (node) {
    std::shared_ptr<Node> s = node->next;
    // A receiver destroyed without unregistering: its node goes, uncalled.
    if (node->fn.dead()) {
      if (node->inList) m_EventList->unlink(node.get());
    } else {
      node->fn(key, param);
    }
    // A node still listed follows its live link, so if A is alone and registers B while called, B
    // runs in this same Fire. A listener that removed itself has lost its link, and the walk goes
    // on from the successor noted before the call.
    if (node->inList && node->next)
      node = node->next;
    else
      node = std::move(s);
  }
  return true;
}

}  // namespace Korvane::Game
