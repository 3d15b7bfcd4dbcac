#pragma once
// A flat grid over the ground plane holding every collision object of the world, for the
// short queries the game makes by the thousand (controller sweeps, ground rays). Bullet's
// broadphase trees cost a long walk per query once hundreds of movers share them; here a
// query looks at the few cells under its box. An object is filed in every cell its box
// covers, up to a road section's worth; only those larger still (a whole ground plane) sit in
// a short list that every query checks. Physics sources only.
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

class btCollisionObject;

namespace hr {

class QueryGrid {
 public:
  QueryGrid();

  // The object's box is read from its shape at its current world transform.
  void add(btCollisionObject* o);
  void remove(btCollisionObject* o);
  // After the object moved or changed shape.
  void update(btCollisionObject* o);

  // Calls `visit(object)` once for each object whose box overlaps [lo, hi], until it
  // returns false. Returns false without visiting when the box spans too many cells for
  // the grid to pay off (the caller asks the broadphase instead).
  template <class Visit>
  bool query(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
    int x0, z0, x1, z1;
    cellRange(lo, hi, x0, z0, x1, z1);
    if (static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxQueryCells) return false;
    unsigned m = nextMark();
    for (int slot : big_) {
      Entry& e = entries_[static_cast<size_t>(slot)];
      if (overlaps(e, lo, hi) && !visit(e.object)) return true;
    }
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        auto it = cells_.find(key(x, z));
        if (it == cells_.end()) continue;
        for (int slot : it->second) {
          Entry& e = entries_[static_cast<size_t>(slot)];
          if (e.mark == m) continue;
          e.mark = m;
          if (overlaps(e, lo, hi) && !visit(e.object)) return true;
        }
      }
    return true;
  }

  // Calls `visit(object)` once for each object whose box may meet the segment a-b: those
  // filed in the cells its path over the ground crosses, column by column, so a long tilted
  // ray reads a strip of cells and not its whole box. Returns false without visiting when
  // the path crosses more than kMaxRayCells cells.
  template <class Visit>
  bool queryRay(const btVector3& a, const btVector3& b, Visit&& visit) const {
    int x0, z0, x1, z1;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    cellRange(lo, hi, x0, z0, x1, z1);
    if (static_cast<int64_t>(x1 - x0 + 1) + (z1 - z0 + 1) > kMaxRayCells) return false;
    unsigned m = nextMark();
    for (int slot : big_) {
      Entry& e = entries_[static_cast<size_t>(slot)];
      if (overlaps(e, lo, hi) && !visit(e.object)) return true;
    }
    const float ax = static_cast<float>(a.x()), az = static_cast<float>(a.z());
    const float dx = static_cast<float>(b.x()) - ax, dz = static_cast<float>(b.z()) - az;
    for (int x = x0; x <= x1; ++x) {
      // The part of the path inside this column, widened by a little for rounding.
      float t0 = 0.f, t1 = 1.f;
      if (std::fabs(dx) > 1e-12f) {
        float u = (static_cast<float>(x) * kCell - ax) / dx, v = (static_cast<float>(x + 1) * kCell - ax) / dx;
        t0 = std::max(0.f, std::min(u, v) - 1e-4f);
        t1 = std::min(1.f, std::max(u, v) + 1e-4f);
      }
      btVector3 clo(0, 0, az + dz * t0), chi(0, 0, az + dz * t1);
      if (clo.z() > chi.z()) std::swap(clo, chi);
      int cx0, cz0, cx1, cz1;
      cellRange(clo, chi, cx0, cz0, cx1, cz1);
      cz0 = std::max(cz0 - 1, z0);
      cz1 = std::min(cz1 + 1, z1);
      for (int z = cz0; z <= cz1; ++z) {
        auto it = cells_.find(key(x, z));
        if (it == cells_.end()) continue;
        for (int slot : it->second) {
          Entry& e = entries_[static_cast<size_t>(slot)];
          if (e.mark == m) continue;
          e.mark = m;
          if (overlaps(e, lo, hi) && !visit(e.object)) return true;
        }
      }
    }
    return true;
  }

  size_t size() const { return entries_.size() - free_.size(); }

 private:
  static constexpr float kCell = 4.f;
  // A track's sections and walls cover a few hundred cells each: filed in them, a query
  // meets only the two or three under it instead of testing every section's box.
  static constexpr int64_t kMaxObjectCells = 4096;
  static constexpr int64_t kMaxQueryCells = 64;
  // A ray's columns and rows: a tilted ground ray of a few hundred units stays within.
  static constexpr int64_t kMaxRayCells = 1024;

  struct Entry {
    btCollisionObject* object = nullptr;
    btVector3 lo, hi;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool big = false;
    mutable unsigned mark = 0;
  };

  static uint64_t key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
  }
  static void cellRange(const btVector3& lo, const btVector3& hi, int& x0, int& z0, int& x1, int& z1);
  static bool overlaps(const Entry& e, const btVector3& lo, const btVector3& hi) {
    return e.lo.x() <= hi.x() && e.hi.x() >= lo.x() && e.lo.y() <= hi.y() && e.hi.y() >= lo.y() &&
           e.lo.z() <= hi.z() && e.hi.z() >= lo.z();
  }
  // A fresh mark for one query; after the counter wraps, old marks are cleared first.
  unsigned nextMark() const {
    if (++mark_ == 0) {
      for (Entry& e : entries_) e.mark = 0;
      mark_ = 1;
    }
    return mark_;
  }
  void place(int slot);
  void unplace(int slot);

  mutable std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<int> big_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  mutable unsigned mark_ = 0;
};

}  // namespace hr
