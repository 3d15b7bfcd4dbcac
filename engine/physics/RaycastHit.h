#pragma once
#include "engine/math/Vector3.h"

namespace hr {

class Collider;
class Rigidbody;
class Transform;

// One ray or sweep hit. The pointers are valid until the end of the frame's destruction.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  // The body's transform where the collider has a rigid body, else the collider's own.
  Transform* transform = nullptr;
};

}  // namespace hr
