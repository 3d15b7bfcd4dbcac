// The procedural primitives of Mesh (declared in Mesh.h), sized like the common engine's.
#include <cmath>

#include "engine/graphics/Mesh.h"
#include "engine/math/Mathf.h"

namespace hr {

namespace {

// Gathers vertices and triangles into one new mesh. The shapes add vertices first and pass their
// indices to tri or quad, which settle the winding from the normals, so callers need not order
// corners clockwise. done() comes last, because it computes the bounds from the finished vertices.
struct Builder {
  std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
  uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv) {
    m->vertices.push_back(p);
    m->normals.push_back(n);
    m->uv.push_back(uv);
    // Index of the vertex just added; the three arrays grow together, so one index serves them
    // all.
    return static_cast<uint32_t>(m->vertices.size() - 1);
  }
  // Adds a triangle wound clockwise seen from the side its vertex normals face; slivers
  // (at the poles of a lathe) are dropped.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = m->vertices;
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    // Has to go before the winding test, since a triangle without area has no facing to compare.
    if (face.sqrMagnitude() < 1e-14f) return;
    Vector3 n = m->normals[a] + m->normals[b] + m->normals[c];
    if (Vector3::Dot(face, n) < 0.f) std::swap(b, c);
    m->indices.insert(m->indices.end(), {a, b, c});
  }
  // Corners go around the outline in either direction. At a pole two of them coincide, so one half
  // is dropped and the other remains.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  std::shared_ptr<Mesh> done() {
    m->MarkChanged();
    return m;
  }
};

// One point of a lathe profile: radius from the Y axis, height, the normal in the (r, y)
// plane and the v texture coordinate.
struct ProfilePoint {
  float r, y, nr, ny, v;
};

// Revolves a profile (top to bottom) around Y; the seam column is doubled for the uvs.
void lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(b.m->vertices.size());
  // With 24 segments a row has 25 vertices: the last lies on the first but has u = 1 instead of 0,
  // so the texture does not run backwards across the closing strip.
  int cols = segments + 1;
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      float sx = std::sin(a), cz = std::cos(a);
      b.vertex({p.r * sx, p.y, p.r * cz}, Vector3(p.nr * sx, p.ny, p.nr * cz).normalized(),
               {static_cast<float>(s) / static_cast<float>(segments), p.v});
    }
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s) {
      // Rows follow one another, so with 25 columns row 2, column 3 is base + 53; c is the vertex
      // one row below a.
      uint32_t a = base + static_cast<uint32_t>(i * cols + s);
      uint32_t c = base + static_cast<uint32_t>((i + 1) * cols + s);
      b.quad(a, a + 1, c + 1, c);
    }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void cap(Builder& b, float radius, float y, float ny, int segments) {
  Vector3 n{0, ny, 0};
  // The disc has its own rim vertices with vertical normals; sharing the side's would shade the
  // edge as rounded.
  uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.m->vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2.f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    float sx = std::sin(a), cz = std::cos(a);
    b.vertex({radius * sx, y, radius * cz}, n, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz});
  }
  for (int s = 0; s < segments; ++s) b.tri(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

// Quarter-circle rows of a hemisphere, from its pole to its equator.
void hemisphere(std::vector<ProfilePoint>& out, float radius, float centreY, bool top, int rings, float v0,
                float v1) {
  for (int i = 0; i <= rings; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rings);
    // The top half runs from pole to equator and the bottom half from equator to pole, so
    // appending the two keeps the profile going downwards.
    float phi = (top ? t : 1.f - t) * Mathf::PI * 0.5f;  // 0 at the pole
    float s = std::sin(phi), c = std::cos(phi);
    float ny = top ? c : -c;
    out.push_back({radius * s, centreY + radius * ny, s, ny, Mathf::LerpUnclamped(v0, v1, t)});
  }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
  Builder b;
  const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  for (int f = 0; f < 6; ++f) {
    // f / 2 picks the axis and f % 2 the sign: f = 3 gives -Y. Each face gets its own four
    // vertices, 24 in all, so the edges stay sharp.
    Vector3 n = axes[f / 2] * ((f % 2) ? -1.f : 1.f);
    Vector3 u = axes[(f / 2 + 1) % 3], v = axes[(f / 2 + 2) % 3];
    uint32_t i0 = b.vertex((n - u - v) * 0.5f, n, {0, 0});
    uint32_t i1 = b.vertex((n + u - v) * 0.5f, n, {1, 0});
    uint32_t i2 = b.vertex((n + u + v) * 0.5f, n, {1, 1});
    uint32_t i3 = b.vertex((n - u + v) * 0.5f, n, {0, 1});
    b.quad(i0, i1, i2, i3);
  }
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Builder b;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    float s = std::sin(phi), c = std::cos(phi);
    profile.push_back({0.5f * s, 0.5f * c, s, c, 1.f - static_cast<float>(i) / static_cast<float>(rings)});
  }
  lathe(b, profile, segments);
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  radius = std::max(0.f, radius);
  // Height includes the caps: height 2 and radius 0.5 leave 0.5, putting the poles at y = 1 and
  // -1. A height below twice the radius gives a sphere.
  float half = std::max(height * 0.5f - radius, 0.f);  // half the straight part
  Builder b;
  std::vector<ProfilePoint> profile;
  hemisphere(profile, radius, half, true, rings, 1.f, 0.75f);
  // The strip between the two equators forms the straight side, with v going from 0.75 to 0.25.
  hemisphere(profile, radius, -half, false, rings, 0.25f, 0.f);
  lathe(b, profile, segments);
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
  segments = std::max(3, segments);
  Builder b;
  // Two rows of equal radius with purely sideways normals make the side, 2 units high.
  lathe(b, {{0.5f, 1.f, 1.f, 0.f, 1.f}, {0.5f, -1.f, 1.f, 0.f, 0.f}}, segments);
  cap(b, 0.5f, 1.f, 1.f, segments);
  cap(b, 0.5f, -1.f, -1.f, segments);
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Plane(int subdivisions) {
  int n = std::max(1, subdivisions);
  Builder b;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(n), v = static_cast<float>(j) / static_cast<float>(n);
      b.vertex({(u - 0.5f) * 10.f, 0.f, (v - 0.5f) * 10.f}, Vector3::up(), {u, v});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Neighbouring cells share vertices: 10 subdivisions give 11 x 11 = 121 vertices and 200
      // triangles.
      uint32_t a = static_cast<uint32_t>(j * (n + 1) + i), c = a + static_cast<uint32_t>(n + 1);
      b.quad(a, a + 1, c + 1, c);
    }
  return b.done();
}

std::shared_ptr<Mesh> Mesh::Quad() {
  Builder b;
  Vector3 n = Vector3::back();
  uint32_t a = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  uint32_t c = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
  uint32_t d = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
  uint32_t e = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.quad(a, c, d, e);
  return b.done();
}

}  // namespace hr
