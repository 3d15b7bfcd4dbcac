#pragma once
// The triangles of a static mesh binned on a flat grid over its local ground plane, so a
// short query (a controller's sweep, a ground ray) reads the few cells under its box
// instead of walking the mesh's whole triangle tree. Physics sources only.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hr {

class TriangleGrid {
 public:
  // `vertices` as x, y, z floats; `indices` three per triangle, already checked.
  void build(const std::vector<float>& vertices, const std::vector<int>& indices);

  // Calls `visit(triangleIndex, corners)` once for each triangle whose box overlaps
  // [lo, hi]. Returns false without visiting when the box spans too many cells (the
  // caller walks the triangle tree instead).
  template <class Visit>
  bool query(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    if (nx_ == 0) return false;
    float fx0 = (static_cast<float>(lo.x()) - x0_) / cell_, fx1 = (static_cast<float>(hi.x()) - x0_) / cell_;
    float fz0 = (static_cast<float>(lo.z()) - z0_) / cell_, fz1 = (static_cast<float>(hi.z()) - z0_) / cell_;
    if (!(fx0 <= fx1 && fz0 <= fz1)) return false;  // NaN or inverted
    if (fx1 - fx0 > kMaxQueryCells || fz1 - fz0 > kMaxQueryCells) return false;
    if (++mark_ == 0) {  // wrapped: clear the old marks
      std::fill(marks_.begin(), marks_.end(), 0u);
      mark_ = 1;
    }
    unsigned m = mark_;
    for (int t : big_)
      if (!test(t, lo, hi, m, visit)) return true;
    if (fx1 < 0 || fz1 < 0 || fx0 >= static_cast<float>(nx_) || fz0 >= static_cast<float>(nz_)) return true;
    int cx0 = fx0 < 0 ? 0 : static_cast<int>(fx0), cz0 = fz0 < 0 ? 0 : static_cast<int>(fz0);
    int cx1 = fx1 >= static_cast<float>(nx_) ? nx_ - 1 : static_cast<int>(fx1);
    int cz1 = fz1 >= static_cast<float>(nz_) ? nz_ - 1 : static_cast<int>(fz1);
    for (int x = cx0; x <= cx1; ++x)
      for (int z = cz0; z <= cz1; ++z) {
        size_t c = static_cast<size_t>(x) * static_cast<size_t>(nz_) + static_cast<size_t>(z);
        for (uint32_t k = start_[c]; k < start_[c + 1]; ++k)
          if (!test(static_cast<int>(tris_[k]), lo, hi, m, visit)) return true;
      }
    return true;
  }

 private:
  static constexpr float kMaxQueryCells = 16.f;
  static constexpr int64_t kMaxTriangleCells = 256;
  static constexpr int64_t kMaxCells = 1 << 20;

  struct Tri {
    btVector3 v[3];
    btVector3 lo, hi;
  };

  template <class Visit>
  bool test(int t, const btVector3& lo, const btVector3& hi, unsigned m, Visit& visit) const {
    if (marks_[static_cast<size_t>(t)] == m) return true;
    marks_[static_cast<size_t>(t)] = m;
    const Tri& tri = tri_[static_cast<size_t>(t)];
    if (tri.lo.x() > hi.x() || tri.hi.x() < lo.x() || tri.lo.y() > hi.y() || tri.hi.y() < lo.y() ||
        tri.lo.z() > hi.z() || tri.hi.z() < lo.z())
      return true;
    return visit(t, tri.v);
  }

  float x0_ = 0, z0_ = 0, cell_ = 4.f;
  int nx_ = 0, nz_ = 0;
  std::vector<Tri> tri_;
  std::vector<uint32_t> start_;  // per cell, into tris_; one past the end last
  std::vector<uint32_t> tris_;
  std::vector<int> big_;  // triangles too large to bin, checked by every query
  mutable std::vector<unsigned> marks_;
  mutable unsigned mark_ = 0;
};

}  // namespace hr
