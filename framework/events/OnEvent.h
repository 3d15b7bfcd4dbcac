#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace Korvane::Game {

using EventParams = std::vector<std::any>;

// An event-bus listener: a receiver and one of its methods `void M(int key, const EventParams&)`.
// Two OnEvent values are equal when they name the same receiver and the same method, so a
// freshly built OnEvent(this, &Enemy::EventStartMove) finds the one registered earlier.
// A receiver that is a scene object or component is held by handle: once destroyed it is
// no longer called, even if it forgot to unregister, and it equals nothing, not even a
// listener of a new receiver that was given its address.
class OnEvent {
 public:
  OnEvent() = default;

  template <class R>
  OnEvent(R* receiver, void (R::*method)(int, const EventParams&)) : receiver_(receiver), type_(&typeid(R)) {
    using M = decltype(method);
    static_assert(sizeof(M) <= sizeof(Storage), "member pointer too large");
    std::memcpy(method_.data(), &method, sizeof(M));
    invoke_ = [](void* r, const Storage& s, int key, const EventParams& p) {
      M m;
      std::memcpy(&m, s.data(), sizeof(M));
      (static_cast<R*>(r)->*m)(key, p);
    };
    if constexpr (std::is_base_of_v<hr::Object, R>) handle_ = hr::RefBase(static_cast<hr::Object*>(receiver));
  }

  // A free function as a listener; equal to another OnEvent of the same function.
  explicit OnEvent(void (*fn)(int, const EventParams&)) : type_(&typeid(void)) {
    std::memcpy(method_.data(), &fn, sizeof(fn));
    invoke_ = [](void*, const Storage& s, int key, const EventParams& p) {
      void (*f)(int, const EventParams&);
      std::memcpy(&f, s.data(), sizeof(f));
      f(key, p);
    };
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  void operator()(int key, const EventParams& param) const {
    if (!invoke_ || dead()) return;
    invoke_(receiver_, method_, key, param);
  }

  // The receiver was a scene object or component that has been destroyed.
  bool dead() const { return handle_.rawObject() && !handle_.object(); }

  bool operator==(const OnEvent& o) const {
    if (!sameType(o) || method_ != o.method_) return false;
    // Scene receivers by handle, so an address reused after a destroy names someone else.
    if (handle_.rawObject() || o.handle_.rawObject()) return handle_.object() && handle_.object() == o.handle_.object();
    return receiver_ == o.receiver_;
  }

 private:
  using Storage = std::array<unsigned char, 2 * sizeof(void*)>;
  using Invoker = void (*)(void*, const Storage&, int, const EventParams&);

  bool sameType(const OnEvent& o) const {
    if (type_ == o.type_) return true;
    return type_ && o.type_ && *type_ == *o.type_;
  }

  void* receiver_ = nullptr;
  const std::type_info* type_ = nullptr;
  Storage method_{};
  Invoker invoke_ = nullptr;
  hr::RefBase handle_;
};

}  // namespace Korvane::Game
