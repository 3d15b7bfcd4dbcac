/*
 * Forwards a component's queries and messages to its game object, which must already be attached,
 * and turns changes of a behaviour's enabled flag into engine notifications.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace hr {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::SendMessage(const std::string& method) const { gameObject_->SendMessage(method); }
void Component::SendMessage(const std::string& method, const std::any& value) const {
  gameObject_->SendMessage(method, value);
}
void Component::SendMessageUpwards(const std::string& method, const std::any& value) const {
  gameObject_->SendMessageUpwards(method, value);
}

void Behaviour::set_enabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is stored first because the engine rereads isActiveAndEnabled() to choose OnEnable or
  // OnDisable. Before attachment only the flag changes; before Awake the engine ignores the call.
  if (gameObject()) gameObject()->engine().onEnabledChanged(this);
}

// False, not a crash, while no object is attached.
bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

}  // namespace hr
