/*
 * Copies vectors, quaternions and poses to Bullet's types and back component by component, with no
 * change of axes or units.
 */
#pragma once
// Conversions between the engine's maths types and Bullet's; physics sources only.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"

namespace hr {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) {
  // The casts narrow explicitly for builds where btScalar is double.
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
          static_cast<float>(q.w())};
}
// btTransform takes the rotation first, hence the swapped order.
inline btTransform toBt(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

inline Vector3 absVec(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace hr
