// The opponent's reactions to trigger volumes, its knock-out and its knock-out sound. Split
// from Enemy.cpp, which holds the step.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Jump.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

using hr::Transform;
using hr::Vector3;

// Each tag matches at most one row; the rows run in this order.
void Enemy::TriggerEnter(hr::Collider& other) {
  const std::string& tag = other.tag();
  if (tag == "GetJump") {
    jumpTrackTrans.clear();
    for (Transform* child : other.transform()->children()) jumpTrackTrans.emplace_back(child);
    getJump = true;
    inJump = true;
    moveSpeed = maxMoveSpeed;
    if (anim) anim->SetBool("Accelerate", true);
  }
  if (tag == "Jump") {
    if (Jump* p = other.GetComponent<Jump>()) {
      if (isFinish) {
        // Jumps past the finish: each opponent a little different.
        transform()->Rotate(Vector3(0.f, static_cast<float>(hr::Random::Range(-10, 10)), 0.f));
        jumpGravity = tempJumpGravity = static_cast<float>(p->jumpGravity + hr::Random::Range(-10, 10));
        jumpFallSpeed = p->jumpFallSpeed + hr::Random::Range(-10, 10);
      } else {
        jumpGravity = tempJumpGravity = static_cast<float>(p->jumpGravity);
        jumpFallSpeed = p->jumpFallSpeed;
      }
      inJump = true;
    }
  }
  if (tag == "Road" || tag == "Mount") land();
  if (tag == "Player") touchPlayer(other);
  if (tag == "Enemy") {
    Enemy* o = other.GetComponentInParent<Enemy>();
    if (o && o->isDie && !isDie) BeHit(false);
  }
  if (tag == "ScoreBoard" && !isDie && !getScoreBoard) {
    inJump = false;
    tempJumpGravity = jumpGravity;
    if (anim) anim->SetBool("Standup", true);
    getScoreBoard = true;
  }
  if (tag == "Finish" && !isDie) isFinish = true;
  if (tag == "CarSide" || tag == "Stone") BeHit(true);
}

void Enemy::land() {
  if (getJump) {
    if (anim) anim->SetBool("Accelerate", false);
    jumpTrackTrans.clear();
    moveSpeed = 20.f;
    // Back on the track at the first waypoint ahead; without one it keeps searching.
    const int n = waypointCount();
    auto& points = WaypointScript::S()->points;
    for (int i = std::max(curWayIndex, 0); i < n; ++i) {
      Transform* w = points[static_cast<size_t>(i)];
      if (!w) continue;
      Vector3 d = (w->position() - transform()->position()).normalized();
      if (Vector3::Dot(d, transform()->forward()) > 0.f) {
        getJump = false;
        curWayIndex = i;
        break;
      }
    }
  }
  if (inJump) {
    inJump = false;
    tempJumpGravity = jumpGravity;
    if (isDie) startLandingSlowDown();
  }
}

// A wreck that lands is removed a second later, when its slow-down ends.
void Enemy::startLandingSlowDown() {
  hr::Ref<Enemy> self(this);
  hr::Tween::Float(moveSpeed, 0.f, 1.f,
                   [self](float v) {
                     if (self) self->moveSpeed = v;
                   })
      .SetTarget(this)
      .OnComplete([self] {
        if (!self) return;
        self->isDie = false;
        hr::Destroy(self->gameObject());
      });
}

// Running into the player's back only slows it; the player running into it from behind
// knocks it out.
void Enemy::touchPlayer(hr::Collider& other) {
  if (other.gameObject()->name() == "Rear") {
    moveSpeed = 10.f;
    return;
  }
  if (IsFrontPlayer() && Vector3::Distance(other.transform()->position(), transform()->position()) > 1.f)
    BeHit(false);
}

void Enemy::BeHit(bool dieSelf) {
  if (anim) anim->set_enabled(false);
  if (cc) cc->set_enabled(false);
  if (body) {
    // Every part of the body, switched off ones too, becomes a rag-doll.
    auto parts = body->gameObject()->GetComponentsInChildren<hr::Rigidbody>(true);
    for (hr::Rigidbody* rb : parts) {
      rb->set_isKinematic(false);
      if (hr::Collider* c = rb->GetComponent<hr::Collider>()) c->set_isTrigger(false);
    }
    if (!dieSelf) {
      Vector3 centre = exploPoint ? exploPoint->position() : transform()->position();
      for (hr::Rigidbody* rb : parts) {
        // Drawn in this order for each part: strength, radius, upward modifier.
        float force = static_cast<float>(hr::Random::Range(6000, 9000));
        float radius = static_cast<float>(hr::Random::Range(10, 40));
        float up = hr::Random::Range(0.1f, 0.15f);
        rb->AddExplosionForce(force, centre, radius, up);
      }
    }
  }
  // A wreck that is hit again flies again, but it is one knock-out, counted once.
  EnemySpawner* spawner = EnemySpawner::S();
  spawner->RemoveEnemyFrontPlayer(id);
  if (!isDie) {
    spawner->allBeHitNum += 1;
    UIManager::S()->UpdateKillNumShow(spawner->allBeHitNum);
  }
  isDie = true;
  startMove = false;
  inJump = true;
}

void Enemy::PlayDieSound() {
  if (!UIManager::S()->soundOn || !au || dieClips.empty()) return;
  int i = hr::Random::Range(0, static_cast<int>(dieClips.size()));
  au->PlayOneShot(dieClips[static_cast<size_t>(i)]);
}
