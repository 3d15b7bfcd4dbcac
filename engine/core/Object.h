#pragma once
#include <memory>
#include <string>

namespace hr {

// Shared by an object and every handle to it; `alive` drops when the object is destroyed.
struct LifeBlock {
  bool alive = true;
  // A Destroy without delay is queued: the object dies at the end of this frame.
  bool doomed = false;
};

// Base of everything a scene holds (game objects and components).
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return id_; }
  const std::shared_ptr<LifeBlock>& life() const { return life_; }
  bool alive() const { return life_->alive; }
  // Dead, or queued to die at the end of this frame: nothing should take it up again.
  bool destroyPending() const { return !life_->alive || life_->doomed; }

 protected:
  friend class Engine;
  void markDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeBlock> life_;
  int id_;
};

// Type-erased handle; see Ref<T>.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) : obj_(o), life_(o ? o->life() : nullptr) {}
  Object* object() const { return life_ && life_->alive ? obj_ : nullptr; }
  // Raw target even when dead; used to remap references during instantiation.
  Object* rawObject() const { return obj_; }
  void rebind(Object* o) {
    obj_ = o;
    life_ = o ? o->life() : nullptr;
  }
  explicit operator bool() const { return object() != nullptr; }

 protected:
  Object* obj_ = nullptr;
  std::shared_ptr<LifeBlock> life_;
};

// A handle to a scene object or component that reads as empty once its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* o) : RefBase(static_cast<Object*>(o)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : RefBase(static_cast<Object*>(static_cast<T*>(o.get()))) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace hr
