/*
 * Builds the Bullet sphere for a collider, folding a signed, uneven scale into one positive
 * radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"

namespace hr {

btCollisionShape* SphereCollider::buildShape(Vector3 lossyScale) const {
  Vector3 s = absVec(lossyScale);
  // Radius 0.5 at scale (1, -3, 2) gives 1.5.
  return new btSphereShape(std::fabs(radius_) * std::max({s.x, s.y, s.z}));
}

}  // namespace hr
