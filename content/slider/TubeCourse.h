#pragma once
#include <memory>

#include "content/slider/TubeModel.h"
#include "engine/core/Component.h"

// The tube scene's track model, kept on the track's root for those who read the ride from
// outside it: the bot and the run's trace.
class TubeCourse : public hr::Behaviour {
  HR_COMPONENT(TubeCourse)

 public:
  std::shared_ptr<const TubeModel> model;
};

// Keeps an object at another's position, after everything has moved (the far mountains
// around the camera).
class FollowPosition : public hr::Behaviour {
  HR_COMPONENT(FollowPosition)

 public:
  hr::Ref<hr::Transform> target;
  void LateUpdate() override {
    if (target) transform()->set_position(target->position());
  }
  void visit(hr::FieldVisitor& v) override {
    Behaviour::visit(v);
    v("target", target);
  }
};
