#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

namespace hr {
class Button;
}
class Car;
class PlayerSystem;
class UIManager;

// A bot finger: it taps outside the interface to start, keeps the finger down to speed up and
// drags sideways toward the road ahead, through the same pointer events a person makes. It
// watches the road for traffic cars and stones and steers around them; like a person it is
// now and then distracted for a moment, so it loses a race once in a while. At the end it
// reads the panel for a moment and taps Claim on the win panel or Again on the lose panel.
class Autopilot : public hr::InputSource {
 public:
  // `roadWidth`: the level's, rail to rail.
  explicit Autopilot(hr::Engine& engine, float roadWidth = 14.f);
  void poll(double gameTime, std::vector<hr::PointerEvent>& out) override;

  // The steering wanted now, −1 (left) to 1 (right), hazards aside: toward the lane
  // `AimLane` picks a little ahead, or the road's centre.
  static float Steer(const PlayerSystem& racer);
  // The lane (units right of the road's centre line) of the nearest racing opponent up to
  // about 50 units ahead whose lane the racer can still reach, to knock it out from behind;
  // none when there is no such opponent or the racer is in the air. Steering around hazards
  // comes first.
  static std::optional<float> AimLane(const PlayerSystem& racer);

  // Something to steer around on the road ahead: where it stands across the road and how
  // much room it takes either side of that line (its half-width with the racer's).
  struct Hazard {
    hr::Ref<hr::Transform> at;
    hr::Ref<Car> car;       // set for traffic, which moves
    int wayIndex = 0;       // the waypoint beside it (fixed for stones)
    float clearance = 0.f;
  };
  // The hazards of the race scene, found once per scene.
  static std::vector<Hazard> FindHazards(hr::Engine& engine);
  // Where across the road to be (offset from the centre line, + right) to pass the hazards
  // within the next moments clear, or nothing when none is near. Steering around hazards
  // comes before any other aim.
  static std::optional<float> Avoid(const PlayerSystem& racer, const std::vector<Hazard>& hazards,
                                    float lookSeconds, float roadWidth = 14.f);
  // The button a player takes on the panel that is up: Claim on the win panel, Again on the
  // lose panel; none while neither is up or once it was pressed.
  static hr::Button* PanelButton(const UIManager& ui);

 private:
  float steering(const PlayerSystem& racer, double gameTime);
  // Lifts the racing finger, then taps the panel's button. False while no panel is up.
  bool answerPanel(double gameTime, const std::function<void(hr::PointerEvent::Kind, hr::Vector2)>& emit);

  hr::Engine& engine_;
  float roadWidth_;
  hr::Ref<PlayerSystem> racer_;
  hr::Ref<UIManager> ui_;
  double panelSince_ = -1.0;  // when the bot first saw the panel now up
  bool tapping_ = false;      // its finger is down on the panel's button
  hr::Vector2 tapAt_;
  std::vector<Hazard> hazards_;
  hr::RandomGenerator random_;
  double distractedUntil_ = -1.0;
  double nextGlance_ = 0.0;
  bool down_ = false;
  double releasedAt_ = -1.0;
  hr::Vector2 start_;
};
