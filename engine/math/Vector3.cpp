/*
 * Holds the Vector3 and Vector2 operations that need Mathf or a guard against short vectors. The
 * clamped interpolations limit t first and then use the plain formula, while Slerp handles
 * direction and length separately. Angles come from a clamped cosine, and projections divide by
 * the squared length, so their inputs need not be unit vectors.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace hr {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  const float la = a.magnitude(), lb = b.magnitude();
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  const Vector3 ua = a / la, ub = b / lb;
  const float length = la + (lb - la) * t;
  // Rounding can push the dot of two unit vectors just past 1, where acos returns NaN.
  const float d = Mathf::Clamp(Dot(ua, ub), -1.f, 1.f);
  const float theta = std::acos(d);
  // Nearly parallel directions make sin(theta) almost zero, so the division in the general case
  // below would lose its precision.
  if (theta < 1e-4f) return LerpUnclamped(ua, ub, t).normalized() * length;
  Vector3 dir;
  if (d < -0.99999f) {
    // No plane through both: turn in any plane that holds `a`.
    Vector3 axis = Cross(ua, right());
    // Cross with right() vanishes when `a` lies along X. For ua = (1,0,0), up() gives axis (0,0,1)
    // and perp (0,1,0), so the halfway direction is +Y.
    if (axis.sqrMagnitude() < 1e-6f) axis = Cross(ua, up());
    const Vector3 perp = Cross(axis.normalized(), ua);
    dir = ua * std::cos(theta * t) + perp * std::sin(theta * t);
  } else {
    const float s = std::sin(theta);
    dir = ua * (std::sin((1.f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
  }
  return dir.normalized() * length;
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = Mathf::Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.magnitude();
  // Returning the target itself avoids overshoot and lets callers reach it exactly. The zero test
  // guards the division below when maxDelta is negative.
  if (m <= maxDelta || m == 0.f) return target;
  return current + d / m * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.f;
  float d = Mathf::Clamp(Dot(from, to) / denom, -1.f, 1.f);
  return std::acos(d) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = Angle(from, to);
  // Turning from forward to right about up gives +90, the reverse -90. A zero dot keeps the angle
  // positive.
  return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
}

Vector3 Vector3::Project(Vector3 v, Vector3 n) {
  float sq = n.sqrMagnitude();
  if (sq < 1e-15f) return zero();
  // Dividing by the squared length cancels the length of n: v = (3,4,0) on n = (0,2,0) gives 8 / 4
  // = 2, hence (0,4,0).
  return n * (Dot(v, n) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  // Comparing squares means the root is taken only when the vector must be shortened.
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

}  // namespace hr
