#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/render/detail/VertexWeld.h"

namespace {

struct Vertex {
  float pos[2];
  uint8_t colour[4];
};

bool same(const Vertex& a, const Vertex& b) {
  return a.pos[0] == b.pos[0] && a.pos[1] == b.pos[1] &&
         std::equal(std::begin(a.colour), std::end(a.colour), std::begin(b.colour));
}

// Two faces built one at a time share an edge; a third corner sits at a shared place but in
// another colour (a seam), so it stays apart. Every triangle still names the same corners.
TEST(VertexWeld, SharedCornersBecomeOneAndEveryTriangleKeepsItsCorners) {
  const Vertex a{{0, 0}, {255, 0, 0, 255}}, b{{1, 0}, {255, 0, 0, 255}}, c{{1, 1}, {255, 0, 0, 255}},
      d{{0, 1}, {255, 0, 0, 255}}, seam{{1, 1}, {0, 0, 255, 255}};
  const std::vector<Vertex> before{a, b, c, a, c, d, seam, b, d};
  const std::vector<uint32_t> tris{0, 1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<Vertex> verts = before;
  std::vector<uint32_t> idx = tris;
  hr::WeldVertices(verts, idx);
  EXPECT_EQ(verts.size(), 5u);
  ASSERT_EQ(idx.size(), tris.size());
  for (size_t k = 0; k < idx.size(); ++k) {
    ASSERT_LT(idx[k], verts.size());
    EXPECT_TRUE(same(verts[idx[k]], before[tris[k]])) << "corner " << k;
  }
  EXPECT_EQ(idx[0], idx[3]);  // a, shared by the two faces
  EXPECT_NE(idx[2], idx[6]);  // c and the seam's corner: same place, other colour
}

TEST(VertexWeld, AMeshWithNothingToShareIsLeftAsItIs) {
  std::vector<Vertex> verts{{{0, 0}, {1, 2, 3, 4}}, {{1, 0}, {1, 2, 3, 4}}, {{0, 1}, {1, 2, 3, 4}}};
  std::vector<uint32_t> idx{2, 1, 0};
  hr::WeldVertices(verts, idx);
  EXPECT_EQ(verts.size(), 3u);
  EXPECT_EQ(idx, (std::vector<uint32_t>{2, 1, 0}));
}

}  // namespace
