#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"

// On a waypoint folder: the names a spline path on the same object builds with, and two
// tools over the folder's children.
class AIWaypointEditor : public hr::Behaviour {
  HR_COMPONENT(AIWaypointEditor)
 public:
  std::string folderName = "WayPoints";
  std::string preName = "WayPoint";
  std::shared_ptr<hr::Material> waypointMaterial;  // carried; nothing reads it
  bool batchCreating = false;                      // carried; nothing reads it

  // Child i is named "WP_" + (i + 1): the control points a spline path finds, in child order.
  void Rename();
  // Every child's renderer flips between shown and hidden.
  void ShowOrHide();

  void visit(hr::FieldVisitor& v) override;
};
