/*
 * Bins a mesh's triangles by the x and z extent of their boxes, ready for query to read. Two
 * passes do it: the first counts entries per cell and sets oversized triangles aside in big_, the
 * second writes triangle indices into tris_. Cell c then owns the entries from start_[c] up to
 * start_[c + 1].
 */
#include "engine/physics/detail/TriangleGrid.h"

#include <algorithm>
#include <cmath>

namespace hr {

void TriangleGrid::build(const std::vector<float>& vertices, const std::vector<int>& indices) {
  size_t n = indices.size() / 3;
  tri_.resize(n);
  marks_.assign(n, 0);
  // A fresh object still has nx_ at 0 here, which makes query return false.
  if (n == 0) return;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (size_t t = 0; t < n; ++t) {
    Tri& tri = tri_[t];
    for (int k = 0; k < 3; ++k) {
      const float* v = &vertices[3 * static_cast<size_t>(indices[3 * t + static_cast<size_t>(k)])];
      tri.v[k].setValue(v[0], v[1], v[2]);
    }
    tri.lo = tri.v[0];
    tri.hi = tri.v[0];
    for (int k = 1; k < 3; ++k) {
      tri.lo.setMin(tri.v[k]);
      tri.hi.setMax(tri.v[k]);
    }
    lo.setMin(tri.lo);
    hi.setMax(tri.hi);
  }
  // Too far out or not finite: no grid, every query walks the tree.
  for (int a = 0; a < 3; ++a)
    if (!(lo[a] > -1e7 && hi[a] < 1e7)) return;
  x0_ = static_cast<float>(lo.x());
  z0_ = static_cast<float>(lo.z());
  float w = static_cast<float>(hi.x() - lo.x()), d = static_cast<float>(hi.z() - lo.z());
  // Doubles until the grid fits kMaxCells: a 10000 by 10000 ground needs 6255001 cells at 4,
  // 1565001 at 8 and 391876 at 16, so it stops at 16.
  cell_ = 4.f;
  while (static_cast<int64_t>(w / cell_ + 1) * static_cast<int64_t>(d / cell_ + 1) > kMaxCells) cell_ *= 2.f;
  nx_ = static_cast<int>(w / cell_) + 1;
  nz_ = static_cast<int>(d / cell_) + 1;

  // Both passes must use this same test, or the counts and the writes would disagree.
  auto range = [&](const Tri& tri, int& cx0, int& cz0, int& cx1, int& cz1) {
    cx0 = std::clamp(static_cast<int>((static_cast<float>(tri.lo.x()) - x0_) / cell_), 0, nx_ - 1);
    cx1 = std::clamp(static_cast<int>((static_cast<float>(tri.hi.x()) - x0_) / cell_), 0, nx_ - 1);
    cz0 = std::clamp(static_cast<int>((static_cast<float>(tri.lo.z()) - z0_) / cell_), 0, nz_ - 1);
    cz1 = std::clamp(static_cast<int>((static_cast<float>(tri.hi.z()) - z0_) / cell_), 0, nz_ - 1);
    return static_cast<int64_t>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) <= kMaxTriangleCells;
  };
  size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
  // Counts go one slot late, so summing yields start offsets: counts 2, 0, 3 become 0, 2, 2, 5.
  start_.assign(cells + 1, 0);
  int cx0, cz0, cx1, cz1;
  for (size_t t = 0; t < n; ++t) {
    if (!range(tri_[t], cx0, cz0, cx1, cz1)) {
      big_.push_back(static_cast<int>(t));
      continue;
    }
    for (int x = cx0; x <= cx1; ++x)
      for (int z = cz0; z <= cz1; ++z) ++start_[static_cast<size_t>(x) * static_cast<size_t>(nz_) + static_cast<size_t>(z) + 1];
  }
  for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
  tris_.resize(start_[cells]);
  // A moving write position per cell; start_ itself must stay put.
  std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
  for (size_t t = 0; t < n; ++t) {
    if (!range(tri_[t], cx0, cz0, cx1, cz1)) continue;
    for (int x = cx0; x <= cx1; ++x)
      for (int z = cz0; z <= cz1; ++z)
        tris_[fill[static_cast<size_t>(x) * static_cast<size_t>(nz_) + static_cast<size_t>(z)]++] = static_cast<uint32_t>(t);
  }
}

}  // namespace hr
