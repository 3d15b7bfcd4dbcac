/*
 * Builds the Bullet box shape from the collider's size and scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/BulletConvert.h"

namespace hr {

btCollisionShape* BoxCollider::buildShape(Vector3 lossyScale) const {
  // Bullet takes half extents: size 2 at scale 3 gives 3.
  Vector3 half = absVec(Vector3::Scale(size_, lossyScale)) * 0.5f;
  return new btBoxShape(toBt(half));
}

}  // namespace hr
