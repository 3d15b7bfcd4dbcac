#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/events/OnEvent.h"

namespace hr {
class CharacterController;
}

// A traffic car. It drives the waypoints backwards, from higher to lower index, toward the
// racers, keeping level with the road and its body on the surface, and speeds up to its top
// speed; past waypoint 0 it drives straight on. Its colliders carry the tags the racers react
// to ("Car" ahead of it, "CarSide" on its sides); the car itself reacts to nothing. Once it
// has spent `dieTimer` seconds in all behind the player's racer, it removes itself.
class Car : public hr::Behaviour {
  HR_COMPONENT(Car)

 public:
  hr::Ref<hr::Transform> body;
  hr::Ref<hr::CharacterController> cc;
  float moveSpeed = 3.f;
  float maxMoveSpeed = 3.f;
  hr::Vector3 moveDir;  // carried for the scene; nothing reads it
  hr::Vector3 desDir;   // velocity of the last step
  bool startMove = false;
  float gravity = 2.f;  // carried for the scene; the car has no gravity term
  int curWayIndex = -1;
  bool isDie = false;  // carried for the scene; nothing reads it

 private:
  float dieTimer = 3.f;

 public:
  hr::Ref<hr::Transform> rayPoint;

  // Shaped as an event-bus handler but registered nowhere: a car drives only when the scene
  // sets `startMove`.
  void StartMove(int key, const Korvane::Game::EventParams& param);

  void Update() override;
  void FixedUpdate() override;
  void visit(hr::FieldVisitor& v) override;

  float DieTimer() const { return dieTimer; }

 private:
  void steer(const hr::Transform& w, float dt);
};
