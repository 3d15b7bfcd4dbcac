#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "framework/singleton/TMonoSingleton.h"

// The race track: waypoints in racing order. A waypoint's right axis points along the race,
// its forward axis is the road's surface normal; index 0 is the first. Followers bound their
// index by the child count of their waypoint parent, so `points` must be at least that long.
class WaypointScript : public Korvane::Game::TMonoSingleton<WaypointScript> {
  HR_COMPONENT(WaypointScript)
 public:
  std::vector<hr::Ref<hr::Transform>> points;

  // Authoring tools over this object's own children.
  void Fun0();  // turn every child into the parent's frame (yaw + 90, pitch from roll − 90)
  void Fun1();  // reverse the order of the children
  void Fun2();  // name the children "P0", "P1", ...

  void visit(hr::FieldVisitor& v) override;
};

// How far `p` lies across the road from the centre line at waypoint `w`, positive to the
// racer's right: what a lane is measured in.
float OffsetAcross(const hr::Transform& w, hr::Vector3 p);
