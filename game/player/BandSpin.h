#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Animator;
}

// What a racer's band reads of it: the player's racer and every opponent are one.
class RollingRacer {
 public:
  // Under way down the hill.
  virtual bool rolling() const = 0;
  // Its speed along the road, in units a second.
  virtual float rollSpeed() const = 0;

 protected:
  ~RollingRacer() = default;
};

// A racer's belly band spinning about its own up axis with the racer's speed, so the ball
// reads as rolling down the hill. Runs once per frame while `anim` is enabled: a knock-out
// disables the animator, and the band stops with the rest of the pose.
class BandSpin : public hr::Behaviour {
  HR_COMPONENT(BandSpin)

 public:
  hr::Ref<hr::Animator> anim;
  hr::Ref<hr::Transform> band;
  hr::Ref<hr::Behaviour> racer;  // a RollingRacer: the player's racer or an opponent
  float radius = 0.9f;           // of the ball: the speed over it is the spin

  void LateUpdate() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  const hr::Behaviour* seen_ = nullptr;  // the racer `rolling_` was found for
  const RollingRacer* rolling_ = nullptr;
};
