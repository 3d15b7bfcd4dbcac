/*
 * Files each collision object under a slot, whose number the object carries in its user index 3 so
 * that update and remove find it without a search. The slot is listed in every x-z cell the box
 * covers, or in big_ when that range is too large. The range stored in the entry is the record of
 * where the slot was filed, so it must not change between place and unplace.
 */
#include "engine/physics/detail/QueryGrid.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace hr {

QueryGrid::QueryGrid() { cells_.reserve(4096); }

void QueryGrid::cellRange(const btVector3& lo, const btVector3& hi, int& x0, int& z0, int& x1, int& z1) {
  // Far or broken boxes clamp to a range so wide it always counts as too large.
  auto cell = [](btScalar v, int fallback) {
    float f = static_cast<float>(v) / kCell;
    // Written as a negated range so that NaN, which fails both comparisons, takes the fallback
    // too, and the cast below only sees values an int can hold.
    if (!(f > -1e8f && f < 1e8f)) return fallback;
    int i = static_cast<int>(f);  // truncates; a floor call costs more, and this runs per query
    // With 4-unit cells, x = -2 gives f = -0.5, which truncates to 0 and is corrected to -1; x =
    // -8 gives exactly -2 and stays.
    return f < static_cast<float>(i) ? i - 1 : i;
  };
  x0 = cell(lo.x(), -100000000);
  z0 = cell(lo.z(), -100000000);
  x1 = cell(hi.x(), 100000000);
  z1 = cell(hi.z(), 100000000);
  if (x1 < x0) std::swap(x0, x1);
  if (z1 < z0) std::swap(z0, z1);
}

void QueryGrid::add(btCollisionObject* o) {
  int slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[static_cast<size_t>(slot)];
  // A reused slot starts with mark 0, which nextMark never hands out, so no query takes it for
  // already visited.
  e = Entry{};
  e.object = o;
  o->setUserIndex3(slot);
  place(slot);
}

void QueryGrid::remove(btCollisionObject* o) {
  int slot = o->getUserIndex3();
  // The slot must point back at this object; an index left unset or set elsewhere is ignored.
  if (slot < 0 || static_cast<size_t>(slot) >= entries_.size() || entries_[static_cast<size_t>(slot)].object != o) return;
  unplace(slot);
  entries_[static_cast<size_t>(slot)].object = nullptr;
  o->setUserIndex3(-1);
  free_.push_back(slot);
}

void QueryGrid::update(btCollisionObject* o) {
  int slot = o->getUserIndex3();
  if (slot < 0 || static_cast<size_t>(slot) >= entries_.size() || entries_[static_cast<size_t>(slot)].object != o) return;
  Entry& e = entries_[static_cast<size_t>(slot)];
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  int x0, z0, x1, z1;
  cellRange(lo, hi, x0, z0, x1, z1);
  bool big = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxObjectCells;
  // Same cells, or still big: only the box needs refreshing, which spares a mover the refiling on
  // most small moves.
  if (big == e.big && (big || (x0 == e.x0 && z0 == e.z0 && x1 == e.x1 && z1 == e.z1))) {
    e.lo = lo;
    e.hi = hi;
    return;
  }
  // Has to come first: it reads the old range, which place overwrites.
  unplace(slot);
  place(slot);
}

void QueryGrid::place(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), e.lo, e.hi);
  cellRange(e.lo, e.hi, e.x0, e.z0, e.x1, e.z1);
  e.big = static_cast<int64_t>(e.x1 - e.x0 + 1) * (e.z1 - e.z0 + 1) > kMaxObjectCells;
  if (e.big) {
    big_.push_back(slot);
    return;
  }
  for (int x = e.x0; x <= e.x1; ++x)
    for (int z = e.z0; z <= e.z1; ++z) cells_[key(x, z)].push_back(slot);
}

void QueryGrid::unplace(int slot) {
  Entry& e = entries_[static_cast<size_t>(slot)];
  if (e.big) {
    // Kept in insertion order so queries visit objects in a stable order.
    big_.erase(std::find(big_.begin(), big_.end(), slot));
    return;
  }
  for (int x = e.x0; x <= e.x1; ++x)
    for (int z = e.z0; z <= e.z1; ++z) {
      auto it = cells_.find(key(x, z));
      if (it == cells_.end()) continue;
      auto& v = it->second;
      auto s = std::find(v.begin(), v.end(), slot);
      // The last slot fills the gap, so a cell's list, unlike big_, does not keep its order.
      if (s != v.end()) {
        *s = v.back();
        v.pop_back();
      }
      // Empty cells stay: a mover passes through the same cells again and again.
    }
}

}  // namespace hr
