#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

class PlayerCtl;
struct TubeCoins;
class TubeCourse;
class TubeRide;

// A bot finger for the tube ride: it taps to start, then drags sideways to climb the walls
// toward the coins ahead and back down to the floor, through the same pointer events a
// person makes. At the result panel it reads a moment and taps "ride again".
class TubeAutopilot : public hr::InputSource {
 public:
  explicit TubeAutopilot(hr::Engine& engine);
  void poll(double gameTime, std::vector<hr::PointerEvent>& out) override;

  // The line of coins the rider at `distance` goes for: one under way, or the first to
  // begin within `lead` units ahead; none when there is none (it keeps to the middle).
  static const TubeCoins* Aim(const TubeCourse& course, float distance, float lead);

 private:
  // The steering now, −1 to 1: toward the line's place across the surface, a little off it
  // and more or less briskly, each line its own way, as a person rides.
  float steering(const TubeCourse& course, const PlayerCtl& player);

  hr::Engine& engine_;
  hr::RandomGenerator random_;
  const TubeCoins* line_ = nullptr;
  float miss_ = 0.f;  // units across beside the line
  float gain_ = 1.2f;
  hr::Ref<TubeRide> ride_;
  hr::Ref<TubeCourse> course_;
  bool down_ = false;
  bool tapping_ = false;
  double seenAt_ = -1.0;  // when the bot first saw the scene or the panel now up
  hr::Vector2 start_, tapAt_;
};

// The bot of whichever scene is up: the race's in the race, the tube's in the tube ride.
class SceneAutopilot : public hr::InputSource {
 public:
  SceneAutopilot(hr::Engine& engine, std::shared_ptr<hr::InputSource> race, std::shared_ptr<hr::InputSource> tube)
      : engine_(engine), race_(std::move(race)), tube_(std::move(tube)) {}
  void poll(double gameTime, std::vector<hr::PointerEvent>& out) override;

 private:
  hr::Engine& engine_;
  std::shared_ptr<hr::InputSource> race_, tube_;
};
