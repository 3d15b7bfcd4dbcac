#include "content/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

using hr::PointerEvent;
using hr::Vector2;
using hr::Vector3;

namespace {
constexpr double kFirstTap = 0.5;  // seconds after a scene appears before the bot taps
constexpr float kReach = 90.f;     // pixels of a drag at full steering
}  // namespace

float Autopilot::Steer(const PlayerSystem& racer) {
  WaypointScript* list = WaypointScript::S();
  if (!list || !racer.wayPoint) return 0.f;
  const int n = std::min(racer.wayPoint->childCount(), static_cast<int>(list->points.size()));
  if (n == 0) return 0.f;
  int i = std::clamp(racer.curWayIndex + 2, 0, n - 1);
  hr::Transform* w = list->points[static_cast<size_t>(i)];
  if (!w) return 0.f;
  // Across the road at that waypoint: forward is the surface normal, right the race.
  Vector3 across = Vector3::Cross(w->forward(), w->right()).normalized();
  float offset = Vector3::Dot(racer.transform()->position() - w->position(), across);
  return hr::Mathf::Clamp(-offset / 3.f, -1.f, 1.f);
}

void Autopilot::poll(double gameTime, std::vector<PointerEvent>& out) {
  if (!racer_) racer_ = engine_.findObjectOfType<PlayerSystem>();
  const float w = static_cast<float>(engine_.screenWidth()), h = static_cast<float>(engine_.screenHeight());
  PlayerSystem* r = racer_.get();
  auto emit = [&](PointerEvent::Kind k, Vector2 p) {
    PointerEvent e;
    e.kind = k;
    e.touch = true;
    e.id = 0;
    e.position = {hr::Mathf::Clamp(p.x, 1.f, w - 1.f), hr::Mathf::Clamp(p.y, 1.f, h - 1.f)};
    out.push_back(e);
  };
  if (!r || r->IsDie()) {
    // No race here (or it is over): lift the finger and wait for the next scene.
    if (down_) emit(PointerEvent::Up, start_);
    down_ = false;
    releasedAt_ = gameTime;
    return;
  }
  if (!down_) {
    if (gameTime - releasedAt_ < kFirstTap && releasedAt_ >= 0.0) return;
    if (releasedAt_ < 0.0 && gameTime < kFirstTap) return;
    // Low in the middle of the screen, clear of the buttons; the hint there lets taps through.
    start_ = {w * 0.5f, h * 0.3f};
    emit(PointerEvent::Down, start_);
    down_ = true;
    return;
  }
  float s = Steer(*r);
  // The joystick reads the direction from where the finger went down: x of that unit
  // vector is the steering, so drag up and sideways in the right proportion.
  float up = kReach * std::sqrt(std::max(0.f, 1.f - s * s));
  emit(PointerEvent::Move, start_ + Vector2(kReach * s, std::max(up, 1.f)));
}
