/*
 * Changes one axis of a Transform's position, Euler angles or scale while carrying the other two
 * over. Each public method is a thin call to setComponent, which takes an axis number plus a
 * getter and a setter as member pointers, so the pair a method names decides what it does. In the
 * position and rotation methods the pair addresses one property; the SetScaleX, SetScaleY and
 * SetScaleZ group pairs two different ones.
 */
#include "framework/util/TransformExtensions.h"

using hr::Transform;
using hr::Vector3;

namespace {

// Axis 0 is x, 1 is y and any other number is z: with axis 1 and value 5, a vector (1, 2, 3) is
// written back as (1, 5, 3). t must not be null, since it is dereferenced at once.
template <class Get, class Set>
Vector3 setComponent(Transform* t, int axis, float value, Get get, Set set) {
  Vector3 v = (t->*get)();
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
  (t->*set)(v);
  // This is the vector handed to the setter, not a fresh read of the property.
  return v;
}

}  // namespace

// clang-format off
Vector3 TransformExtensions::SetPosX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::position, &Transform::set_position); }
Vector3 TransformExtensions::SetPosY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::position, &Transform::set_position); }
Vector3 TransformExtensions::SetPosZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::position, &Transform::set_position); }
Vector3 TransformExtensions::SetLocalPosX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::localPosition, &Transform::set_localPosition); }
Vector3 TransformExtensions::SetLocalPosY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::localPosition, &Transform::set_localPosition); }
Vector3 TransformExtensions::SetLocalPosZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::localPosition, &Transform::set_localPosition); }
Vector3 TransformExtensions::SetEulerX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::eulerAngles, &Transform::set_eulerAngles); }
Vector3 TransformExtensions::SetEulerY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::eulerAngles, &Transform::set_eulerAngles); }
Vector3 TransformExtensions::SetEulerZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::eulerAngles, &Transform::set_eulerAngles); }
Vector3 TransformExtensions::SetLocalEulerX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::localEulerAngles, &Transform::set_localEulerAngles); }
Vector3 TransformExtensions::SetLocalEulerY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::localEulerAngles, &Transform::set_localEulerAngles); }
Vector3 TransformExtensions::SetLocalEulerZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::localEulerAngles, &Transform::set_localEulerAngles); }
// With a parent scaled by 2 and a local scale of (1, 1, 1), the world scale reads (2, 2, 2), so
// SetScaleX with 3 writes a local scale of (3, 2, 2).
Vector3 TransformExtensions::SetScaleX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::lossyScale, &Transform::set_localScale); }
Vector3 TransformExtensions::SetScaleY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::lossyScale, &Transform::set_localScale); }
Vector3 TransformExtensions::SetScaleZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::lossyScale, &Transform::set_localScale); }
Vector3 TransformExtensions::SetLocalScaleX(Transform* t, float v) { return setComponent(t, 0, v, &Transform::localScale, &Transform::set_localScale); }
Vector3 TransformExtensions::SetLocalScaleY(Transform* t, float v) { return setComponent(t, 1, v, &Transform::localScale, &Transform::set_localScale); }
Vector3 TransformExtensions::SetLocalScaleZ(Transform* t, float v) { return setComponent(t, 2, v, &Transform::localScale, &Transform::set_localScale); }
// clang-format on
