#pragma once
#include "engine/core/Component.h"

// Jump and flip pad parameters, read by the racers that touch the pad.
class Jump : public hr::Behaviour {
  HR_COMPONENT(Jump)
 public:
  int jumpGravity = 0;    // starting vertical term; negative launches upward
  int jumpFallSpeed = 0;  // growth of the vertical term per second while airborne

  void visit(hr::FieldVisitor& v) override {
    Behaviour::visit(v);
    v("jumpGravity", jumpGravity);
    v("jumpFallSpeed", jumpFallSpeed);
  }
};
