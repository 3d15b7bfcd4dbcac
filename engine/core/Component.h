#pragma once
#include <any>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace hr {

class GameObject;
class Transform;
class Collider;
class ImageStep;

// Bits of the hooks a behaviour overrides; the engine only calls those.
enum Hook : unsigned {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookTrigger = 1u << 3,
  kHookImage = 1u << 4,
};

// A part of a game object. Components are created through GameObject::AddComponent.
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  void SendMessage(const std::string& method) const;
  void SendMessage(const std::string& method, const std::any& value) const;
  void SendMessageUpwards(const std::string& method, const std::any& value = {}) const;

  // Scene fields, named once; used by Instantiate, scene files, inspector and tests.
  virtual void visit(FieldVisitor&) {}
  virtual const char* typeName() const = 0;
  // A default-constructed component of the same type.
  virtual std::unique_ptr<Component> makeEmpty() const = 0;
  virtual unsigned hookMask() const { return 0; }
  virtual bool isBehaviour() const { return false; }

  // Receives a message by name; returns true when this component has a method of that name.
  // `value` is empty for messages sent without one.
  virtual bool OnMessage(const std::string& method, const std::any& value) {
    (void)method; (void)value;
    return false;
  }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool destroying_ = false;  // its OnDisable and OnDestroy are under way
};

// A component with an enabled flag and the engine's hooks.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool isActiveAndEnabled() const;
  bool isBehaviour() const override { return true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Image step of a camera's effect chain: read `step.source`, write `step.destination`.
  virtual void OnRenderImage(ImageStep&) {}
  // The editor's drawing of this behaviour in the scene view (Gizmos), once a frame there.
  virtual void OnDrawGizmos() {}
  // Whether it runs in the editor too (Engine::setEditMode): the engine's own parts do, the
  // game's behaviours wait.
  virtual bool executeInEditMode() const { return false; }

  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
};

template <class T>
constexpr unsigned hookMaskOf() {
  unsigned m = 0;
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>)
      m |= kHookTrigger;
    if (!std::is_same_v<decltype(&T::OnRenderImage), void (Behaviour::*)(ImageStep&)>) m |= kHookImage;
  }
  return m;
}

}  // namespace hr

// Declares the type plumbing of a concrete component class.
#define HR_COMPONENT(Type)                                                                   \
 public:                                                                                     \
  static constexpr const char* kTypeName = #Type;                                            \
  const char* typeName() const override { return kTypeName; }                                \
  std::unique_ptr<::hr::Component> makeEmpty() const override { return std::make_unique<Type>(); } \
  unsigned hookMask() const override { return ::hr::hookMaskOf<Type>(); }                    \
                                                                                             \
 private:
