#pragma once
#include "engine/core/Component.h"

// Speed pad parameters, read by the racer that touches the pad.
class Accelerate : public hr::Behaviour {
  HR_COMPONENT(Accelerate)
 public:
  float accTime = 5.f;    // boost duration, seconds
  float accSpeed = 70.f;  // speed given by the pad, units per second

  void visit(hr::FieldVisitor& v) override {
    Behaviour::visit(v);
    v("accTime", accTime);
    v("accSpeed", accSpeed);
  }
};
