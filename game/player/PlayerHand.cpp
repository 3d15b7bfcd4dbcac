/*
 * Shakes a hand by swapping one small random offset for another each frame until a timer runs out.
 * Start must have stored the rest position before DoShakeHand is used, because the end of the
 * shake restores it.
 */
#include "game/player/PlayerHand.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void PlayerHand::Init() { initPos = transform()->localPosition(); }

void PlayerHand::DoShakeHand(float t) {
  shake = true;
  shakeTimer = t;
}

void PlayerHand::Update() {
  if (!shake) return;
  hr::Transform* t = transform();
  // Undo the last offset first, so the hand never drifts away from its rest position.
  t->set_localPosition(t->localPosition() - deltaPos);
  hr::Vector3 r = hr::Random::insideUnitSphere() / 60.f;
  // At most 1/120 of a unit sideways and 1/30 up or down.
  deltaPos = hr::Vector3(r.x * 0.5f, -2.f * r.z, 0.f);
  t->set_localPosition(t->localPosition() + deltaPos);
  shakeTimer -= hr::Time::deltaTime();
  if (shakeTimer < 0.f) {
    shake = false;
    t->set_localPosition(initPos);
  }
}

void PlayerHand::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("initPos", initPos);
  v("shakeTimer", shakeTimer);
  v("shake", shake);
  v("deltaPos", deltaPos);
}
