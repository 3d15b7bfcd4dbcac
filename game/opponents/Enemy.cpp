#include "game/opponents/Enemy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "framework/EventSystem.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Jump.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

using hr::Transform;
using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventParams;
using Korvane::Game::EventSystem;
using Korvane::Game::OnEvent;

void Enemy::Awake() {
  EventSystem::S()->Register(EventID::OnGameStart, OnEvent(this, &Enemy::EventStartMove));
  EventSystem::S()->Register(EventID::OnStopSpawnEnemy, OnEvent(this, &Enemy::EventStopSpawnEnemy));
  jumpTrackTrans.clear();
}

void Enemy::OnDestroy() {
  EventSystem::S()->UnRegister(EventID::OnGameStart, OnEvent(this, &Enemy::EventStartMove));
  EventSystem::S()->UnRegister(EventID::OnStopSpawnEnemy, OnEvent(this, &Enemy::EventStopSpawnEnemy));
}

void Enemy::Start() {
  enemyType = static_cast<EnemyType>(std::stoi(std::to_string(hr::Random::Range(0, 7))));
  UpdateEnemyTypeShow();
}

void Enemy::SetType(EnemyType type) {
  enemyType = type;
  UpdateEnemyTypeShow();
}

void Enemy::UpdateEnemyTypeShow() {
  if (enemyType == EnemyType::None) return;
  auto i = static_cast<size_t>(enemyType);
  EnemySpawner* spawner = EnemySpawner::S();
  if (i < spawner->allMats.size())
    for (auto& r : renders)
      if (r) r->set_sharedMaterial(spawner->allMats[i]);
  if (typeFlag && i < spawner->allSprites.size())
    if (auto* sprite = typeFlag->GetComponent<hr::SpriteRenderer>()) sprite->sprite = spawner->allSprites[i];
}

void Enemy::EventStartMove(int, const EventParams&) {
  Transform* waypoints = EnemySpawner::S()->wayPoint;
  const int n = waypoints ? waypoints->childCount() : 0;
  auto& points = WaypointScript::S()->points;
  for (int i = 0; i < n && i < static_cast<int>(points.size()); ++i) {
    Transform* w = points[static_cast<size_t>(i)];
    if (!w) continue;
    Vector3 d = (w->position() - transform()->position()).normalized();
    if (Vector3::Dot(d, w->right()) > 0.f) {
      curWayIndex = i + 1;
      break;
    }
  }
  changeDirTimer = hr::Random::Range(0.f, 3.f);
  startMove = true;
  moveSpeed = 0.f;
  maxMoveSpeed = static_cast<float>(hr::Random::Range(20, 70));
}

void Enemy::EventStopSpawnEnemy(int, const EventParams&) {
  maxRandSpeed = 40;
  isStopSpawn = true;
}

void Enemy::StartMove(bool isStart) {
  startMove = true;
  moveSpeed = isStart ? 0.f : 10.f;
  maxMoveSpeed = static_cast<float>(hr::Random::Range(20, 70));
}

void Enemy::SetDir(hr::Vector2 dir) { moveDir = Vector3(dir.x, 0.f, 1.f); }

bool Enemy::IsWorldFrontPlayer() const {
  PlayerSystem* p = PlayerSystem::S();
  return p && (p->transform()->position() - transform()->position()).z < 0.f;
}

// Per frame: the front-of-player report, the removal countdown and the colour marker.
// The speed re-draw and the waypoint movement come with the opponents' own movement.
void Enemy::Update() {
  if (!isDie && !isFinish) {
    if (IsWorldFrontPlayer())
      EnemySpawner::S()->AddEnemyFrontPlayer(id);
    else
      EnemySpawner::S()->RemoveEnemyFrontPlayer(id);
  }
  if (isDie) {
    dieTimer -= hr::Time::deltaTime();
    if (dieTimer < 0.f) {
      dieTimer = 6.f;
      hr::Destroy(gameObject());
    }
  }
  if (typeFlag && head) {
    typeFlag->set_position(head->position() + Vector3(0.f, 1.f, 0.f));
    if (hr::Camera* cam = hr::Camera::main()) typeFlag->LookAt(cam->transform()->position());
  }
}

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
  if (tag == "Road" || tag == "Mount") {
    if (getJump) {
      if (anim) anim->SetBool("Accelerate", false);
      jumpTrackTrans.clear();
      moveSpeed = 20.f;
      Transform* waypoints = EnemySpawner::S()->wayPoint;
      const int n = waypoints ? waypoints->childCount() : 0;
      auto& points = WaypointScript::S()->points;
      for (int i = std::max(curWayIndex, 0); i < n && i < static_cast<int>(points.size()); ++i) {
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
      if (isDie) {
        // A wreck that lands is removed a second later.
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
    }
  }
  if (tag == "Player") {
    if (other.gameObject()->name() == "Rear") {
      moveSpeed = 10.f;
    } else if (PlayerSystem* p = PlayerSystem::S()) {
      Vector3 toPlayer = p->transform()->position() - transform()->position();
      bool playerBehind = Vector3::Dot(toPlayer.normalized(), transform()->forward()) < 0.f;
      if (playerBehind && Vector3::Distance(other.transform()->position(), transform()->position()) > 1.f)
        BeHit(false);
    }
  }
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

void Enemy::BeHit(bool dieSelf) {
  if (anim) anim->set_enabled(false);
  if (cc) cc->set_enabled(false);
  if (body) {
    for (hr::Rigidbody* rb : body->gameObject()->GetComponentsInChildren<hr::Rigidbody>()) {
      rb->set_isKinematic(false);
      if (hr::Collider* c = rb->GetComponent<hr::Collider>()) c->set_isTrigger(false);
    }
    if (!dieSelf) {
      Vector3 centre = exploPoint ? exploPoint->position() : transform()->position();
      for (hr::Rigidbody* rb : body->gameObject()->GetComponentsInChildren<hr::Rigidbody>()) {
        float force = static_cast<float>(hr::Random::Range(6000, 9000));
        float radius = static_cast<float>(hr::Random::Range(10, 40));
        float up = hr::Random::Range(0.1f, 0.15f);
        rb->AddExplosionForce(force, centre, radius, up);
      }
    }
  }
  EnemySpawner* spawner = EnemySpawner::S();
  spawner->RemoveEnemyFrontPlayer(id);
  spawner->allBeHitNum += 1;
  UIManager::S()->UpdateKillNumShow(spawner->allBeHitNum);
  isDie = true;
  startMove = false;
  inJump = true;
}

void Enemy::PlayDieSound() {
  if (!UIManager::S()->soundOn || !au || dieClips.empty()) return;
  int i = hr::Random::Range(0, static_cast<int>(dieClips.size()));
  au->PlayOneShot(dieClips[static_cast<size_t>(i)]);
}

bool Enemy::OnMessage(const std::string& method, const std::any& value) {
  if (method == "PlayDieSound") {
    PlayDieSound();
    return true;
  }
  if (method == "SetDir") {
    if (auto* d = std::any_cast<hr::Vector2>(&value)) SetDir(*d);
    return true;
  }
  return false;
}

void Enemy::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("id", id);
  v("enemyType", enemyType);
  v("renders", renders);
  v("typeFlag", typeFlag);
  v("head", head);
  v("body", body);
  v("cc", cc);
  v("anim", anim);
  v("au", au);
  v("dieClips", dieClips);
  v("moveSpeed", moveSpeed);
  v("maxMoveSpeed", maxMoveSpeed);
  v("rotateSpeed", rotateSpeed);
  v("lrSpeed", lrSpeed);
  v("moveDir", moveDir);
  v("desDir", desDir);
  v("startMove", startMove);
  v("gravity", gravity);
  v("jumpGravity", jumpGravity);
  v("tempJumpGravity", tempJumpGravity);
  v("jumpFallSpeed", jumpFallSpeed);
  v("getJump", getJump);
  v("inJump", inJump);
  v("curWayIndex", curWayIndex);
  v("changeDirInterval", changeDirInterval);
  v("changeDirTimer", changeDirTimer);
  v("isDie", isDie);
  v("dieRoty", dieRoty);
  v("dieRotz", dieRotz);
  v("maxRandSpeed", maxRandSpeed);
  v("isStopSpawn", isStopSpawn);
  v("curTrunValue", curTrunValue);
  v("getScoreBoard", getScoreBoard);
  v("isFinish", isFinish);
  v("dieTimer", dieTimer);
  v("rayPoint", rayPoint);
  v("exploPoint", exploPoint);
}
