#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hr {

GameObject::GameObject(Engine& e, std::string name) : engine_(&e), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Last added first, so components may still reach the transform while they go.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(const std::string& name) { return Engine::current().createObject(name); }

GameObject* GameObject::Find(const std::string& nameOrPath) { return Engine::current().find(nameOrPath); }

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (auto& go : Engine::current().objects())
    if (go->activeInHierarchy() && !go->template_ && !go->destroying_ && go->tag_ == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (auto& go : Engine::current().objects())
    if (go->activeInHierarchy() && !go->template_ && !go->destroying_ && go->tag_ == tag) out.push_back(go.get());
  return out;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    // A transform subtype (a rect transform) takes the old one's place and links.
    Transform* old = transform_;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    if (t->parent_)
      for (auto& ch : t->parent_->children_)
        if (ch == old) ch = t;
    for (Transform* ch : t->children_) {
      ch->parent_ = t;
      ch->newLineage();
    }
    old->parent_ = nullptr;
    old->children_.clear();
    components_[0] = std::move(c);
    transform_ = t;
    return raw;
  }
  if (raw->hookMask() & kHookTrigger) ++triggerHooks_;
  components_.push_back(std::move(c));
  engine_->registerComponent(raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  refreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && !template_ && !loading_;
  // Unchanged here means unchanged below: each child's state follows from its parent's.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  RefBase self(this);
  if (now)
    engine_->onActivated(this);
  else
    engine_->onDeactivated(this);
  // The hooks just run may have destroyed this object at once, or parented, unparented or
  // destroyed children: walk a snapshot, and only those still here and still ours.
  if (!self.object() || transform_->children_.empty()) return;
  std::vector<RefBase> kids(transform_->children_.begin(), transform_->children_.end());
  for (RefBase& k : kids) {
    auto* t = static_cast<Transform*>(k.object());
    if (t && t->parent_ == transform_) t->gameObject()->refreshActive(activeInHierarchy_);
    if (!self.object()) return;
  }
}

bool GameObject::persistent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (t->gameObject()->dontDestroy_) return true;
  return false;
}

bool GameObject::deliverMessage(const std::string& method, const std::any& value) const {
  bool handled = false;
  // Handles, not pointers: a receiver may add components, or destroy later receivers (or
  // this whole object) at once.
  std::vector<RefBase> comps(components_.size());
  for (size_t i = 0; i < components_.size(); ++i) comps[i] = RefBase(components_[i].get());
  for (RefBase& r : comps)
    if (auto* c = static_cast<Component*>(r.object()); c && c->OnMessage(method, value)) handled = true;
  return handled;
}

void GameObject::SendMessage(const std::string& method, const std::any& value) const {
  if (!activeInHierarchy_) return;
  const std::string name = name_;  // a receiver may destroy this object
  if (!deliverMessage(method, value))
    Debug::LogError("SendMessage " + method + " has no receiver! (on \"" + name + "\")");
}

void GameObject::SendMessageUpwards(const std::string& method, const std::any& value) const {
  // The chain as it stands when sent; a receiver may destroy objects on it at once.
  std::vector<RefBase> chain;
  for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
  for (RefBase& r : chain) {
    auto* go = static_cast<GameObject*>(r.object());
    if (go && go->activeInHierarchy_) go->deliverMessage(method, value);
  }
}

void GameObject::destroyComponent(Component* c) {
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == c) {
      if (c->hookMask() & kHookTrigger) --triggerHooks_;
      components_.erase(it);
      return;
    }
}

}  // namespace hr
