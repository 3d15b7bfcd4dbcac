/*
 * Builds and applies the transforms that take points from object space to clip space. Vectors are
 * columns, so the rightmost factor of a product acts first and translation sits in m[3]. TRS
 * places objects, View undoes a camera's placement, and Perspective or Ortho maps the result to
 * clip space.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"

namespace hr {

// The first three columns are the rotated axes, each scaled by its own factor, so a point is
// scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Matrix4x4 out;
  Vector3 cx = r * Vector3(s.x, 0, 0), cy = r * Vector3(0, s.y, 0), cz = r * Vector3(0, 0, s.z);
  out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
  out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
  out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
  out.m[3][0] = t.x; out.m[3][1] = t.y; out.m[3][2] = t.z; out.m[3][3] = 1;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
  // Left-handed view space (+Z into the screen) to GL clip space.
  Matrix4x4 out;
  float k = 1.f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // Clears the default identity; a leftover 1 in m[3][3] would be added to w.
  std::memset(out.m, 0, sizeof out.m);
  out.m[0][0] = k / aspect;
  out.m[1][1] = k;
  out.m[2][2] = (f + n) / (f - n);
  // Copies view depth into w, so the later divide shrinks distant things. With n = 1 and f = 3,
  // depth 1 maps to z = -1 and depth 3 to z = 1.
  out.m[2][3] = 1.f;
  out.m[3][2] = -2.f * f * n / (f - n);
  return out;
}

// Keeps the identity's last row, so w stays 1. Each range maps to -1..1: with l = 0 and r = 800, x
// = 200 becomes 0.5 - 1 = -0.5. Opposite limits must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 out;
  out.m[0][0] = 2.f / (r - l);
  out.m[1][1] = 2.f / (t - b);
  out.m[2][2] = 2.f / (f - n);
  out.m[3][0] = -(r + l) / (r - l);
  out.m[3][1] = -(t + b) / (t - b);
  out.m[3][2] = -(f + n) / (f - n);
  return out;
}

Matrix4x4 Matrix4x4::View(Vector3 pos, Quaternion rot) {
  Quaternion inv = Quaternion::Inverse(rot);
  Matrix4x4 r = TRS(Vector3::zero(), inv, Vector3::one());
  // Undoing the camera means subtracting pos before rotating back; expanding inv * (p - pos)
  // leaves this rotated offset as the translation.
  Vector3 t = inv * (-pos);
  r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // A separate result keeps both operands intact while they are read, so `a = a * b` works.
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
      out.m[c][r] = s;
    }
  return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
  float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
  float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
  float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  // When w is 0 the point has no finite projection, so the undivided coordinates are returned.
  return w != 0.f ? Vector3(x / w, y / w, z / w) : Vector3(x, y, z);
}

// Skips w, so it suits TRS and View matrices but not Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out m[3], so directions rotate and scale without being moved; the length can change.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

// glm is column-major too, so the 16 floats copy across without a transpose. The matrix must be
// invertible, which rules out a zero scale on any axis.
Matrix4x4 Matrix4x4::inverse() const {
  glm::mat4 g = glm::make_mat4(data());
  glm::mat4 i = glm::inverse(g);
  Matrix4x4 out;
  std::memcpy(out.m, glm::value_ptr(i), sizeof out.m);
  return out;
}

}  // namespace hr
