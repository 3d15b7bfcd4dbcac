#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

// Tools over a folder of points named "P" + a number: add a point ahead, drop the points
// onto the road, and drop this object itself onto it.
class TestWayPointSpawner : public hr::Behaviour {
  HR_COMPONENT(TestWayPointSpawner)
 public:
  hr::Ref<hr::Transform> wayPointParent;  // carried; the tools work on this object's children

  // Duplicates the last child 80 units ahead along its forward axis, named "P" + the
  // number of children that makes.
  void SpawnPoint();
  // Drops every child onto the road below it (0.555 above the hit, up axis along the road's
  // normal) and numbers them on from the first child's number. False, with `error` set and
  // nothing changed, when the first child's name is not "P" and a whole number.
  bool MakePointDownOnFloor(std::string* error = nullptr);
  // Drops this object onto the road below it, its forward axis along the road's normal.
  // False when the ray finds no road (nothing changes).
  bool MakeAccFownFloor();

  void visit(hr::FieldVisitor& v) override;
};
