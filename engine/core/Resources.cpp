/*
 * Keeps template roots by name in RefBase handles, so addTemplate() can hand back a live root it
 * displaced and loadTemplate() yields null for an unknown name.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"

namespace hr {

GameObject* ResourceStore::addTemplate(const std::string& name, GameObject* root) {
  RefBase& slot = templates_[name];
  auto* before = static_cast<GameObject*>(slot.object());
  slot.rebind(root);
  return before == root ? nullptr : before;
}

GameObject* ResourceStore::loadTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : static_cast<GameObject*>(it->second.object());
}

}  // namespace hr
