#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Drifts the children of its object (snow flakes, wind streaks) through a box around it and
// wraps them at its edges, so a weather object carried by the camera rig keeps falling.
class WeatherDrift : public hr::Behaviour {
  HR_COMPONENT(WeatherDrift)
 public:
  hr::Vector3 velocity{0, -3.f, 0};  // local units per second
  hr::Vector3 halfExtents{12, 8, 14};

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
