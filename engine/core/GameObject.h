#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace hr {

class Engine;

// A named scene object: a transform, components, tag, layer and an active flag.
// Create with GameObject::Create; destroy with Destroy (deferred to the end of the frame).
class GameObject : public Object {
 public:
  ~GameObject() override;

  // A new object in the engine's current scene, at the origin, with a plain Transform.
  static GameObject* Create(const std::string& name = "GameObject");
  // First active object with this name; "/A/B" is a path from a root.
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a component; a Transform subtype replaces the current transform in place.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    addComponent(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c);

  // `c` as a T, or null. A final class is matched by its exact type: a failed dynamic_cast
  // walks the whole class tree, and layout asks a canvas for its scaler many times a frame.
  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_final_v<T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = as<T>(c.get()); t && c->alive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = as<T>(c.get()); t && c->alive()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Some component here has trigger hooks (OnTriggerEnter or OnTriggerExit), enabled or
  // not: physics tests a trigger pair only when one of its objects can hear it.
  bool hearsTriggers() const { return triggerHooks_ > 0; }

  // Calls `method` on every component of this object; a message nobody handles is an error.
  void SendMessage(const std::string& method, const std::any& value = {}) const;
  // Calls `method` here and on every ancestor; no receiver is needed.
  void SendMessageUpwards(const std::string& method, const std::any& value = {}) const;

  // Survives scene loads (set on a root; children follow it).
  bool persistent() const;
  bool isTemplate() const { return template_; }
  int scene() const { return scene_; }
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Transform;
  GameObject(Engine& e, std::string name);
  bool deliverMessage(const std::string& method, const std::any& value) const;
  void refreshActive(bool parentActive);
  void destroyComponent(Component* c);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroy_ = false;
  bool template_ = false;
  bool loading_ = false;  // made by a scene load still in progress: held out of the scene
  bool destroying_ = false;
  int scene_ = 0;
  int triggerHooks_ = 0;  // components with trigger hooks, until they are removed
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (T* c = GetComponent<T>()) return c;
  for (Transform* ch : transform_->children())
    if (T* c = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* c : GetComponents<T>()) out.push_back(c);
  for (Transform* ch : transform_->children())
    for (T* c : ch->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace hr
