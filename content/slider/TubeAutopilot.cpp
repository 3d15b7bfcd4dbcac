#include "content/slider/TubeAutopilot.h"

#include <algorithm>
#include <cmath>

#include "content/slider/TubeCourse.h"
#include "content/slider/TubeRide.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/slider/PlayerCtl.h"

using hr::PointerEvent;
using hr::Vector2;
using hr::Vector3;

namespace {
constexpr double kFirstTap = 0.5;  // seconds after the scene appears before the bot taps
constexpr double kReadPanel = 0.8;  // seconds it looks at the result before it taps
constexpr float kReach = 90.f;      // pixels of a drag at full steering
constexpr float kLead = 20.f;       // units ahead a line of coins is seen coming
constexpr float kMiss = 0.4f;       // units across it rides beside a line, at most
constexpr float kGain[2] = {0.8f, 1.8f};  // units across from its aim at which it steers fully
}  // namespace

TubeAutopilot::TubeAutopilot(hr::Engine& engine) : engine_(engine) {
  // Its own numbers, from the engine's seed, without drawing from the game's generator.
  hr::RandomGenerator copy = hr::Random::generator();
  random_.seed_(copy.next() ^ 0x7b1d5eedu);
}

const TubeCoins* TubeAutopilot::Aim(const TubeCourse& course, float distance, float lead) {
  if (!course.model) return nullptr;
  const TubeCoins* best = nullptr;
  for (const TubeCoins& line : course.model->level.coins) {
    if (line.at + line.length < distance + 1.f || line.at > distance + lead) continue;
    if (!best || line.at < best->at) best = &line;
  }
  return best;
}

float TubeAutopilot::steering(const TubeCourse& course, const PlayerCtl& player) {
  if (!course.model || !player.body) return 0.f;
  const TubeModel& m = *course.model;
  const TubeModel::Place p = m.placeOf(player.body->position(), player.curWayIndex);
  const TubeCoins* line = Aim(course, p.distance, kLead);
  if (line != line_) {
    line_ = line;
    miss_ = random_.range(-kMiss, kMiss);
    gain_ = random_.range(kGain[0], kGain[1]);
  }
  const float want = line ? line->across + miss_ : 0.f;
  return hr::Mathf::Clamp((want - m.acrossOf(p.distance, p.x, p.y)) / gain_, -1.f, 1.f);
}

void TubeAutopilot::poll(double gameTime, std::vector<PointerEvent>& out) {
  const float w = static_cast<float>(engine_.screenWidth()), h = static_cast<float>(engine_.screenHeight());
  auto emit = [&](PointerEvent::Kind k, Vector2 p) {
    PointerEvent e;
    e.kind = k;
    e.touch = true;
    e.id = 0;
    e.position = {hr::Mathf::Clamp(p.x, 1.f, w - 1.f), hr::Mathf::Clamp(p.y, 1.f, h - 1.f)};
    out.push_back(e);
  };
  auto lift = [&] {
    if (down_) emit(PointerEvent::Up, start_);
    if (tapping_) emit(PointerEvent::Up, tapAt_);  // the release is the click
    down_ = tapping_ = false;
  };
  if (!ride_) {
    ride_ = engine_.findObjectOfType<TubeRide>();
    course_ = ride_ ? engine_.findObjectOfType<TubeCourse>() : nullptr;
    line_ = nullptr;
    // A new ride: the finger starts off the glass, and the scene gets a moment first.
    lift();
    seenAt_ = gameTime;
    if (!ride_) return;
  }
  TubeRide& ride = *ride_;
  switch (ride.phase()) {
    case TubeRide::Phase::Ready:
      if (gameTime - seenAt_ < kFirstTap || down_) return;
      // In the middle of the screen, clear of the buttons: the tap that starts the ride.
      start_ = {w * 0.5f, h * 0.4f};
      emit(PointerEvent::Down, start_);
      down_ = true;
      return;
    case TubeRide::Phase::Riding: {
      if (!down_ || !course_ || !ride.player) return;
      const float s = steering(*course_, *ride.player);
      // The joystick steers by the x of the unit vector from where the finger went down.
      const float up = kReach * std::sqrt(std::max(0.f, 1.f - s * s));
      emit(PointerEvent::Move, start_ + Vector2(kReach * s, std::max(up, 1.f)));
      return;
    }
    case TubeRide::Phase::Stopping:
      lift();
      seenAt_ = gameTime;
      return;
    case TubeRide::Phase::Result: {
      if (tapping_) {
        lift();
        return;
      }
      auto* rt = ride.againButton ? dynamic_cast<hr::RectTransform*>(ride.againButton->transform()) : nullptr;
      if (!rt || gameTime - seenAt_ < kReadPanel) return;
      rt->syncChain();
      Vector3 c[4];
      rt->GetWorldCorners(c);
      // An overlay canvas: world units are screen pixels.
      tapAt_ = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
      emit(PointerEvent::Down, tapAt_);
      tapping_ = true;
      seenAt_ = gameTime;  // once more, should the tap go astray
      return;
    }
  }
}

void SceneAutopilot::poll(double gameTime, std::vector<PointerEvent>& out) {
  hr::InputSource* bot = engine_.activeScene().name == "SliderScene" ? tube_.get() : race_.get();
  if (bot) bot->poll(gameTime, out);
}
