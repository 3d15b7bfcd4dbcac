#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

class PlayerSystem;

// A bot finger: it taps outside the interface to start, keeps the finger down to speed up and
// drags sideways toward the road ahead, through the same pointer events a person makes.
class Autopilot : public hr::InputSource {
 public:
  explicit Autopilot(hr::Engine& engine) : engine_(engine) {}
  void poll(double gameTime, std::vector<hr::PointerEvent>& out) override;

  // The steering wanted now, −1 (left) to 1 (right): toward the road's centre a little ahead.
  static float Steer(const PlayerSystem& racer);

 private:
  hr::Engine& engine_;
  hr::Ref<PlayerSystem> racer_;
  bool down_ = false;
  double releasedAt_ = -1.0;
  hr::Vector2 start_;
};
