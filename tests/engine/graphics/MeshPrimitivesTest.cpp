#include <gtest/gtest.h>

#include <functional>

#include "engine/graphics/Mesh.h"

namespace {

using hr::Mesh;
using hr::Vector3;

struct PrimitiveCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 size;  // expected bounds
};

// Shown by its name in test names and failures, not as the bytes of its function object.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class MeshPrimitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Every primitive: sized like the common engine's, arrays consistent, unit normals, and each
// triangle wound clockwise seen from outside: (b - a) x (c - a) agrees with its normals and
// points away from the centre (all primitives are convex).
TEST_P(MeshPrimitives, SizedConsistentAndWoundClockwiseFromOutside) {
  auto m = GetParam().make();
  ASSERT_FALSE(m->vertices.empty());
  ASSERT_EQ(m->normals.size(), m->vertices.size());
  ASSERT_EQ(m->uv.size(), m->vertices.size());
  ASSERT_EQ(m->indices.size() % 3, 0u);
  Vector3 size = m->bounds().size();
  EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
  EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
  EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
  Vector3 centre = m->bounds().center;
  for (auto& n : m->normals) EXPECT_NEAR(n.magnitude(), 1.f, 1e-3f);
  for (auto& uv : m->uv) {
    EXPECT_GE(uv.x, -1e-5f);
    EXPECT_LE(uv.x, 1.f + 1e-5f);
    EXPECT_GE(uv.y, -1e-5f);
    EXPECT_LE(uv.y, 1.f + 1e-5f);
  }
  int flat = GetParam().size.y < 1e-3f || GetParam().size.z < 1e-3f;
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    uint32_t a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
    ASSERT_LT(std::max({a, b, c}), m->vertices.size());
    Vector3 face = Vector3::Cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
    Vector3 n = m->normals[a] + m->normals[b] + m->normals[c];
    EXPECT_GT(Vector3::Dot(face, n), 0.f) << GetParam().name << " triangle " << i / 3;
    if (!flat) {
      Vector3 mid = (m->vertices[a] + m->vertices[b] + m->vertices[c]) / 3.f;
      EXPECT_GT(Vector3::Dot(face, mid - centre), 0.f) << GetParam().name << " triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshPrimitives,
    ::testing::Values(PrimitiveCase{"Cube", [] { return Mesh::Cube(); }, {1, 1, 1}},
                      PrimitiveCase{"Sphere", [] { return Mesh::Sphere(); }, {1, 1, 1}},
                      PrimitiveCase{"Capsule", [] { return Mesh::Capsule(); }, {1, 2, 1}},
                      PrimitiveCase{"ThinCapsule", [] { return Mesh::Capsule(0.25f, 3.f, 8, 3); }, {0.5f, 3, 0.5f}},
                      PrimitiveCase{"SquatCapsule", [] { return Mesh::Capsule(0.5f, 0.5f); }, {1, 1, 1}},
                      PrimitiveCase{"Cylinder", [] { return Mesh::Cylinder(); }, {1, 2, 1}},
                      PrimitiveCase{"Plane", [] { return Mesh::Plane(); }, {10, 0, 10}},
                      PrimitiveCase{"CoarsePlane", [] { return Mesh::Plane(0); }, {10, 0, 10}},
                      PrimitiveCase{"Quad", [] { return Mesh::Quad(); }, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshPrimitivesFacing, PlaneFacesUpAndQuadFacesBack) {
  auto plane = Mesh::Plane();
  for (auto& n : plane->normals) EXPECT_EQ(n, Vector3::up());
  auto q = Mesh::Quad();
  for (auto& n : q->normals) EXPECT_EQ(n, Vector3::back());
  // The quad's texture reads left to right as seen from its front (-Z side, +X to the right).
  for (size_t i = 0; i < q->vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(q->uv[i].x, q->vertices[i].x + 0.5f);
    EXPECT_FLOAT_EQ(q->uv[i].y, q->vertices[i].y + 0.5f);
  }
}

}  // namespace
