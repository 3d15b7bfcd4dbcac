/*
 * Moves each child in local space by `velocity` times the frame time, then folds every axis back
 * into the box.
 */
#include "game/camera/WeatherDrift.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// Maps v into [-h, h): with h = 12, 13 becomes 13 - 24 * 1 = -11. h must not be zero.
float wrap(float v, float h) {
  float span = 2.f * h;
  return v - span * std::floor((v + h) / span);
}
}  // namespace

void WeatherDrift::Update() {
  // Only ever seen: headless the flakes stay where they are.
  if (!gameObject()->engine().drawing()) return;
  const float dt = hr::Time::deltaTime();
  for (hr::Transform* c : transform()->children()) {
    hr::Vector3 p = c->localPosition() + velocity * dt;
    c->set_localPosition({wrap(p.x, halfExtents.x), wrap(p.y, halfExtents.y), wrap(p.z, halfExtents.z)});
  }
}

void WeatherDrift::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("velocity", velocity);
  v("halfExtents", halfExtents);
}
