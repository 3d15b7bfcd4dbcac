#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "framework/events/EventID.h"
#include "framework/events/OnEvent.h"
#include "framework/singleton/TSingleton.h"

namespace Korvane::Game {

namespace detail {
// Text of a key for the log: an enum with an EventKeyName overload gives its value name.
template <class T>
std::string keyText(T key) {
  if constexpr (requires { EventKeyName(key); }) {
    return EventKeyName(key);
  } else {
    return std::to_string(static_cast<int32_t>(key));
  }
}
}  // namespace detail

// Process-wide publish/subscribe bus keyed by integer. Senders and listeners never hold
// each other; a scene listener must UnRegister in its OnDestroy. Main thread only.
class EventSystem : public TSingleton<EventSystem> {
 public:
  // The listeners of one key, in registration order.
  class ListenerWrap {
   public:
    bool Add(const OnEvent& listener);
    void Remove(const OnEvent& listener);
    // Calls every listener with (key, param); false only if nothing was ever added.
    // A listener may unregister itself, or register new ones, while it is called.
    bool Fire(int key, const EventParams& param);

   private:
    struct Node {
      OnEvent fn;
      std::shared_ptr<Node> next;
      Node* prev = nullptr;
      bool inList = false;
    };
    struct List {
      std::shared_ptr<Node> head;
      Node* tail = nullptr;
      void unlink(Node* n);
      void dropDead();  // nodes of destroyed receivers
    };
    // Nodes are shared so that a walk keeps the node it stands on alive while its
    // listener removes it.
    std::unique_ptr<List> m_EventList;
  };

  EventSystem() { m_AllListenerMap.reserve(50); }

  template <class T>
  bool Register(T key, const OnEvent& fun) {
    int k = static_cast<int32_t>(key);
    if (m_AllListenerMap[k].Add(fun)) return true;
    warnDuplicate(detail::keyText(key));
    return false;
  }

  template <class T>
  void UnRegister(T key, const OnEvent& fun) {
    auto it = m_AllListenerMap.find(static_cast<int32_t>(key));
    if (it != m_AllListenerMap.end()) it->second.Remove(fun);
  }

  // True if the key has a listener list (even an empty one).
  template <class T>
  bool Send(T key) {
    return Send(key, s_EmptyParam);
  }
  template <class T>
  bool Send(T key, const EventParams& param) {
    int k = static_cast<int32_t>(key);
    auto it = m_AllListenerMap.find(k);
    if (it == m_AllListenerMap.end()) return false;
    return it->second.Fire(k, param);
  }

 private:
  static void warnDuplicate(const std::string& keyText);

  // Node-based, so a wrap stays put while a listener registers under another key.
  std::unordered_map<int32_t, ListenerWrap> m_AllListenerMap;
  static inline const EventParams s_EmptyParam{};
};

}  // namespace Korvane::Game
