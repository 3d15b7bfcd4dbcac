#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"

namespace hr {

btCollisionShape* CapsuleCollider::buildShape(Vector3 lossyScale) const {
  Vector3 s = absVec(lossyScale);
  int axis = std::clamp(direction_, 0, 2);
  // The radius follows the larger of the two cross axes, the length the capsule's axis.
  float cross = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::fabs(radius_) * cross;
  float h = std::fabs(height_) * s[axis];
  float cyl = std::max(0.f, h - 2.f * r);
  if (axis == 0) return new btCapsuleShapeX(r, cyl);
  if (axis == 2) return new btCapsuleShapeZ(r, cyl);
  return new btCapsuleShape(r, cyl);
}

}  // namespace hr
