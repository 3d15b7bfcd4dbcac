/*
 * Holds the vector operations that need clamping or a guard against near-zero lengths. SignedAngle
 * builds on Angle, and ProjectOnPlane subtracts what Project returns.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace hr {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning the target itself avoids overshoot, and the zero test avoids 0 / 0 when maxDelta is
  // negative.
  if (m <= maxDelta || m == 0.f) return target;
  return current + d / m * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  // Rounding may leave the cosine slightly outside acos's domain.
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  // Parallel or opposite vectors have a zero cross product, so their angle stays positive.
  return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  return n * (Dot(v, n) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares spares vectors already within the limit a square root.
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

}  // namespace hr
