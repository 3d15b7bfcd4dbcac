#pragma once
#include "engine/core/Component.h"

namespace hr {
class Rigidbody;
class Collider;
}  // namespace hr

// A prop that caches its own physics parts at creation.
class HitItem : public hr::Behaviour {
  HR_COMPONENT(HitItem)
 public:
  void Awake() override;
  hr::Rigidbody* body() const;
  hr::Collider* collider() const;

 private:
  hr::Ref<hr::Rigidbody> rb;
  hr::Ref<hr::Collider> colli;
  [[maybe_unused]] bool isFly = false;  // carried for the scene; nothing reads it
};
