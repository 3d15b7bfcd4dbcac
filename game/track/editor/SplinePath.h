#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// A smooth curve through hand-placed control points, drawn in the editor: the authoring aid
// for the waypoint track. SplinePathWaypoints, built on it, lays waypoint objects along it.
class SplinePath : public hr::Behaviour {
  HR_COMPONENT(SplinePath)
 public:
  int steps = 5;  // curve points inserted between two control points
  bool loop = true;
  hr::Color color = hr::Color::white();
  std::vector<hr::Ref<hr::Transform>> path;  // control points in order
  std::vector<hr::Vector3> sequence;         // the curve

  // Computes `sequence` at creation, and again every time the editor draws the curve.
  void Awake() override;
  void OnDrawGizmos() override;

  void visit(hr::FieldVisitor& v) override;

 protected:
  // `sequence` from `path` now; a control point destroyed meanwhile is left out.
  void FillSequence();
  // The editor's lines along `sequence`, closed when looping.
  void DrawSequence() const;

 private:
  std::vector<hr::Vector3> pathPositions;  // carried; nothing uses it
  bool isLoaded = false;                   // carried; nothing uses it
};
