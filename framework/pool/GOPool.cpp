/*
 * Hands out clones of a template and takes them back for reuse. The constructor keeps an inactive
 * copy of the source under the holder; Instantiate marks a free element as used or clones that
 * copy, and Destroy finds the element by pointer and frees it.
 */
#include "framework/pool/GOPool.h"

#include <cctype>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Korvane::Game {

namespace {
std::string RemoveClone(std::string name) {
  static const std::string kClone = "(Clone)";
  // Searching from the start each time also catches a "(Clone)" formed by joining the text around
  // a removed one.
  for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
  return name;
}
}  // namespace

std::string StripCloneSuffix(std::string name) {
  name = RemoveClone(std::move(name));
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

GOPool::GOPool(hr::GameObject* source, hr::GameObject* parent) {
  if (parent) {
    goParent = parent;
  } else {
    hr::GameObject* holder = hr::GameObject::Create("_pool_" + (source ? source->name() : std::string()));
    holder->transform()->SetPositionAndRotation(hr::Vector3::zero(), hr::Quaternion::identity());
    goParent = holder;
  }
  if (!source) return;
  hr::GameObject* copy = hr::Instantiate(source);
  if (!copy) return;
  copy->SetActive(false);
  copy->transform()->SetParent(goParent->transform());
  copy->set_name(RemoveClone(copy->name()));
  goSource = copy;
}

hr::GameObject* GOPool::Instantiate() {
  if (!goParent || goParent->destroyPending()) return nullptr;
  // An object destroyed behind the pool's back (directly, or queued to die this frame) is
  // dropped rather than handed out: the caller would be given a corpse.
  std::erase_if(list, [](const GOPoolElement& e) { return !e.go || e.go->destroyPending(); });
  for (GOPoolElement& e : list) {
    if (e.isUsed) continue;
    e.isUsed = true;
    return e.go.get();
  }
  if (!goSource || goSource->destroyPending()) return nullptr;
  hr::GameObject* go = hr::Instantiate(goSource.get());
  if (!go) return nullptr;
  // Recorded as used at once, so the next call cannot hand out the same object.
  list.emplace_back(go).isUsed = true;
  go->transform()->SetParent(goParent->transform());
  // GOPoolMgr finds the pool by this name when the object comes back.
  go->set_name(StripCloneSuffix(go->name()));
  go->SetActive(false);
  return go;
}

bool GOPool::Destroy(hr::GameObject* go) {
  if (!go || !goParent) return false;
  for (GOPoolElement& e : list) {
    // An object already parked does not match, so returning it twice gives false the second time.
    if (!e.isUsed || e.go.get() != go) continue;
    e.isUsed = false;
    go->SetActive(false);
    go->transform()->SetParent(goParent->transform(), true);
    go->transform()->set_localScale(hr::Vector3::one());
    return true;
  }
  return false;
}

void GOPool::DestroyPool() {
  hr::Debug::Log("DestroyPool " + (goParent ? goParent->name() : std::string()));
  // Objects still handed out are forgotten here, so a later Destroy for them returns false.
  list.clear();
  if (goParent) hr::Destroy(goParent.get());
}

}  // namespace Korvane::Game
