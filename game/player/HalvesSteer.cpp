/*
 * Turns a held pointer into a side, -1, 0 or 1, and sends it to the racer as a direction, then a
 * stop when the hold ends.
 */
#include "game/player/HalvesSteer.h"

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/math/Vector3.h"
#include "game/player/SpeedType.h"

int HalvesSteer::Side(float x) const {
  // With middle at 0.16 the straight-on band runs from 0.42 to 0.58.
  if (x < 0.5f - middle * 0.5f) return -1;
  if (x > 0.5f + middle * 0.5f) return 1;
  return 0;
}

void HalvesSteer::send(int side, bool held) {
  if (!player) return;
  // At a turn of 0.8 the right half sends about (0.62, 0.78).
  hr::Vector2 dir = side == 0 ? hr::Vector2(0.f, 1.f) : hr::Vector2(static_cast<float>(side) * turn, 1.f).normalized();
  player->gameObject()->SendMessage("SetSpeedType", held ? SpeedType::FAST : SpeedType::STOP);
  player->gameObject()->SendMessage("SetDir", dir);
}

void HalvesSteer::Update() {
  if (hr::Input::GetMouseButton(0)) {
    const int w = hr::Screen::width();
    const float x = w > 0 ? hr::Input::mousePosition().x / static_cast<float>(w) : 0.5f;
    send(Side(x), true);
    held_ = true;
  } else if (held_ || hr::Input::GetMouseButtonUp(0)) {
    send(0, false);
    held_ = false;
  }
}

void HalvesSteer::OnDisable() {
  // Update no longer runs to see the release, so the stop goes out here.
  if (held_) send(0, false);
  held_ = false;
}

void HalvesSteer::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("player", player);
  v("middle", middle);
  v("turn", turn);
}
