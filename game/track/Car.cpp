/*
 * Runs a traffic car in two separate loops. The fixed step picks the waypoint at curWayIndex,
 * either steps that index down or steers by the waypoint's axes, then moves the car along whatever
 * heading results. Steering changes rotation only, so all travel goes through the character
 * controller. The per-frame update compares the car with the player's racer and runs down the
 * removal timer, even for a car that has not started.
 */
#include "game/track/Car.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/GroundAlign.h"
#include "game/track/WaypointScript.h"

using hr::Quaternion;
using hr::Transform;
using hr::Vector3;

void Car::StartMove(int, const Korvane::Game::EventParams&) { startMove = true; }

void Car::FixedUpdate() {
  if (!startMove) return;
  const float dt = hr::Time::fixedDeltaTime();
  Transform* self = transform();

  Transform* wayPoint = EnemySpawner::S()->wayPoint;
  const int n = wayPoint ? wayPoint->childCount() : 0;
  const auto& points = WaypointScript::S()->points;
  // The index is checked against both the child count and the list, as their lengths can differ.
  // Outside either, such as at -1, steering is skipped and the car keeps its heading.
  if (curWayIndex >= 0 && curWayIndex < n && curWayIndex < static_cast<int>(points.size())) {
    if (Transform* w = points[static_cast<size_t>(curWayIndex)]) {
      Vector3 F = self->forward();
      // Not normalised: "ahead" is in units along the car's own heading, from any distance.
      float ahead = Vector3::Dot(F, w->position() - self->position());
      // Sideways distance does not count: a waypoint 0.5 ahead and 10 to the side is passed. The
      // index drops by at most one per step, with no steering in that step.
      if (ahead <= 1.f)
        --curWayIndex;  // passed: head for the previous waypoint
      else if (Vector3::Angle(F, w->right()) > 0.f)
        steer(*w, dt);
    }
  }

  desDir = self->forward() * moveSpeed;
  if (cc) cc->Move(desDir * dt);
  // Raised after the move, so the gain shows from the next step: 0.2 units per second for a step
  // of 0.02 s.
  moveSpeed = hr::Mathf::Clamp(moveSpeed + 10.f * dt, 0.f, maxMoveSpeed);
}

void Car::steer(const Transform& w, float dt) {
  Transform* self = transform();
  const Vector3 normal = w.forward();
  // Level onto the road's plane first, then turn to face against the race.
  Vector3 F = self->forward();
  // The double cross product removes the part of F along the normal. With normal (0, 1, 0), F (0,
  // 0.6, 0.8) becomes (0, 0, 0.8).
  Quaternion level = Quaternion::LookRotation(Vector3::Cross(normal, Vector3::Cross(F, normal)), normal);
  self->set_rotation(Quaternion::Lerp(self->rotation(), level, 5.f * dt));
  // Starts from the levelled rotation set just above, so the order matters. The waypoint's right
  // axis points along the race, hence the minus.
  self->set_rotation(Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(-w.right(), normal), 10.f * dt));
  if (rayPoint && body) AlignToRoad(*rayPoint, *body);
}

void Car::Update() {
  PlayerSystem* player = PlayerSystem::S();
  if (!player) return;
  Transform* p = player->transform();
  Vector3 toCar = (transform()->position() - p->position()).normalized();
  if (Vector3::Dot(p->forward(), toCar) >= 0.f) return;  // ahead: the countdown waits, never resets
  dieTimer -= hr::Time::deltaTime();
  if (dieTimer < 0.f) {
    // Keeps a further Update, should one still run, from asking for destruction again.
    dieTimer = 1000.f;
    hr::Destroy(gameObject());
  }
}

void Car::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("body", body);
  v("cc", cc);
  v("moveSpeed", moveSpeed);
  v("maxMoveSpeed", maxMoveSpeed);
  v("moveDir", moveDir);
  v("desDir", desDir);
  v("startMove", startMove);
  v("gravity", gravity);
  v("curWayIndex", curWayIndex);
  v("isDie", isDie);
  v("rayPoint", rayPoint);
}
