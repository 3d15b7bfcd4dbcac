/*
 * Eases an opponent's ball and hands toward targets picked from its animator's parameters. Start
 * stores where the hands rest, and LateUpdate builds its hand targets from those stored points,
 * then moves part of the way there.
 */
#include "game/opponents/EnemyPose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/opponents/Enemy.h"

using hr::Quaternion;
using hr::Vector3;

void EnemyPose::Start() {
  if (handL) handRestL_ = handL->localPosition();
  if (handR) handRestR_ = handR->localPosition();
}

void EnemyPose::LateUpdate() {
  if (!anim || !anim->isActiveAndEnabled()) return;
  const float dt = hr::Time::deltaTime() * anim->speed;
  if (ball) {
    // Lean into the turn: a right turn tips the top to the right.
    Quaternion lean = Quaternion::Euler(0.f, 0.f, -anim->GetFloat("Turn") * maxLean);
    ball->set_localRotation(Quaternion::Lerp(ball->localRotation(), lean, 8.f * dt));
  }
  const bool tuck = anim->GetBool("Accelerate"), stand = anim->GetBool("Standup");
  wave_ += dt;
  auto pose = [&](hr::Transform* hand, Vector3 rest, float side) {
    if (!hand) return;
    Vector3 to = rest;
    // Standup is tested first and wins when both flags are set.
    if (stand)
      to = rest + Vector3(side * 0.2f, 1.1f + 0.2f * std::sin(wave_ * 9.f + side), 0.f);
    else if (tuck)
      to = rest + Vector3(-side * 0.15f, 0.2f, -0.55f);
    // Starts from the current position, so a change of flags glides: at a dt of 0.02 the hand
    // covers a fifth of the remaining way.
    hand->set_localPosition(Vector3::Lerp(hand->localPosition(), to, 10.f * dt));
  };
  pose(handL, handRestL_, -1.f);
  pose(handR, handRestR_, 1.f);
}

void EnemyPose::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("anim", anim);
  v("enemy", enemy);
  v("ball", ball);
  v("handL", handL);
  v("handR", handR);
  v("maxLean", maxLean);
}
