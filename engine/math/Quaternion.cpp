/*
 * Builds, converts and blends rotations, handing back identity where the input has no usable
 * direction. Angles and axes pass through AngleAxis, and Euler chains three of those with the
 * quaternion product. LookRotation goes through a basis matrix, or through FromToRotation when up
 * gives no side axis. RotateTowards measures the gap with Angle and passes a fraction to Slerp,
 * which glm computes. Rotating a vector and expanding to a matrix both rely on unit length.
 */
#include "engine/math/Quaternion.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"

namespace hr {
namespace {

// w goes first because glm's constructor takes it there, while Quaternion keeps it last.
glm::quat toGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion fromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

// Rotation matrix element (row, col) of a unit quaternion.
struct Rot3 {
  float m[3][3];
  // Needs unit length: the diagonal uses 1 - 2(...) with no division by the squared norm.
  explicit Rot3(Quaternion q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    m[0][0] = 1 - 2 * (yy + zz); m[0][1] = 2 * (xy - wz); m[0][2] = 2 * (xz + wy);
    m[1][0] = 2 * (xy + wz); m[1][1] = 1 - 2 * (xx + zz); m[1][2] = 2 * (yz - wx);
    m[2][0] = 2 * (xz - wy); m[2][1] = 2 * (yz + wx); m[2][2] = 1 - 2 * (xx + yy);
  }
};

// Quaternion from an orthonormal basis given as columns.
Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  // Each branch solves first for a component that is well away from zero, so dividing by s is
  // stable. A half turn about Y has diagonal -1, 1, -1 and trace -1; the m11 branch then gets s =
  // 4 and y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to 360 itself, so values this close to a
  // full turn become 0.
  if (r >= 360.f - 1e-4f) r = 0.f;
  return r;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.normalized();
  if (a.sqrMagnitude() == 0.f) return identity();
  // A quaternion holds the half angle: 90 degrees about Y gives y = w = 0.707.
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

// With the Y, X, Z product, m[1][2] is -sin(x), and the other elements read here share a factor
// cos(x) that atan2 cancels. Pitch comes from asin, so Euler(100, 0, 0) reads back as (80, 180,
// 180), the same rotation.
Vector3 Quaternion::eulerAngles() const {
  Rot3 r(normalized());
  // Rounding can push the element just past 1, where asin returns NaN.
  float sx = Mathf::Clamp(-r.m[1][2], -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(r.m[0][2], r.m[2][2]);
    z = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // Gimbal lock: fold all of the roll into yaw.
    y = std::atan2(-r.m[2][0], r.m[0][0]);
    z = 0.f;
  }
  return {wrap360(x * Mathf::Rad2Deg), wrap360(y * Mathf::Rad2Deg), wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // Up is parallel to forward, so roll is undefined; the shortest arc from +Z settles it.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r.Normalize();
  // f and r are unit and perpendicular, so u needs no normalizing.
  Vector3 u = Vector3::Cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.f || b.sqrMagnitude() == 0.f) return identity();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return identity();
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis perpendicular to `from`.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // A `from` along X has no cross product with right, so up stands in.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle), and normalizing it with 1 + cos(angle) gives the
  // half-angle quaternion without trigonometry. Both parts vanish for opposite vectors, hence the
  // branch above.
  return Quaternion(c.x, c.y, c.z, 1.f + d).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fmin(std::fabs(Dot(a, b)), 1.f);
  // Gaps under about 0.16 degrees count as 0, which RotateTowards takes as arrived.
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  // Flipping b's sign keeps its rotation but makes the blend take the shorter way.
  if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
  Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return q.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return fromGlm(glm::slerp(toGlm(a), toGlm(b), Mathf::Clamp01(t))).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the zero check above protects this
  // division.
  return Slerp(from, to, std::fmin(1.f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

// In a * b, b acts on a vector first.
Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  // Expands q * v * inverse(q) for a unit q into two cross products.
  Vector3 t = Vector3::Cross(u, v) * 2.f;
  return v + t * w + Vector3::Cross(u, t);
}

}  // namespace hr
