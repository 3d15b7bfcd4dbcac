/*
 * Float vectors in three and two dimensions, passed by value, with their arithmetic, lengths,
 * products and interpolation. Squared length is the base for magnitude and for the tolerant
 * equality, and normalized builds on magnitude with a cutoff for very short vectors. Short
 * operations are inline here; the ones that clamp or need more guards are defined in Vector3.cpp.
 * A Vector2 turns into a Vector3 implicitly, with z set to 0.
 */
#pragma once
#include <cmath>

namespace hr {

// Left-handed, Y up, +Z forward, +X right.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  // There is no range check: 0 is x, 1 is y and every other index lands on z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // Divides without a check, so a zero divisor gives infinities or NaN. Callers test the length
  // first, as normalized does.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Equality with the tolerance game code expects from the common engine.
  bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  // Vectors less than about 1e-5 apart are not different. A NaN component makes == false, so such
  // a vector differs even from itself.
  bool operator!=(Vector3 o) const { return !(*this == o); }

  // Enough for comparing lengths, and cheaper than magnitude because it takes no root. Compare it
  // with a squared limit.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector3 normalized() const {
    float m = magnitude();
    // A vector of length 1e-5 or less becomes zero instead of being blown up from rounding noise,
    // so the result is not always of unit length.
    return m > 1e-5f ? *this / m : zero();
  }
  void Normalize() { *this = normalized(); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, since swapping the arguments flips the sign: right x up is forward. Parallel
  // vectors or a zero vector give zero.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // A t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Spherical interpolation of two vectors from the origin, t clamped to [0, 1]: the direction
  // turns by the fraction t of the angle between them and the length moves linearly. With a
  // zero vector there is no direction to turn, so it is the linear interpolation; opposite
  // vectors turn about some axis perpendicular to `a`.
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  // Steps at most maxDelta along the straight line and stops on the target. A negative maxDelta
  // moves away from it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Unsigned angle in degrees.
  static float Angle(Vector3 from, Vector3 to);
  // Angle in degrees, signed by the direction of the cross product along axis.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // `onNormal` may have any length; one too close to zero gives the zero vector.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // Removes the part of v along the normal. With a near-zero normal nothing is removed and v comes
  // back unchanged.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // `normal` must have unit length, because it enters the product twice. For dir (1,-1,0) and
  // normal (0,1,0) the dot is -1, which gives (1,1,0).
  static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.f * Dot(normal, dir)); }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // Works per component, so the result may equal neither input. fmin returns the other operand
  // when one is NaN.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  // Same tolerance as Vector3: a distance below about 1e-5 counts as equal.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  bool operator!=(Vector2 o) const { return !(*this == o); }
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // Clamps t to [0, 1], and unlike Vector3 there is no unclamped variant.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  // Being implicit, it lets a Vector2 go wherever a Vector3 is taken, in the XY plane.
  operator Vector3() const { return {x, y, 0}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace hr
