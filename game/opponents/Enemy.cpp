/*
 * Turns race events and the flags set by contacts into motion. Once `startMove` is set, each
 * physics step picks a path: `getJump` flies the guide points, otherwise waypoints steer and
 * `inJump` swaps road gravity for a jump arc. The frame update draws a target speed now and then,
 * and the physics step moves `moveSpeed` toward it. Waypoints serve as road frames: their right is
 * the direction of travel and their forward is the road's normal.
 */
#include "game/opponents/Enemy.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "framework/events/EventSystem.h"
#include "game/opponents/EnemySpawner.h"
#include "game/track/GroundAlign.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

using hr::Quaternion;
using hr::Transform;
using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventParams;
using Korvane::Game::EventSystem;
using Korvane::Game::OnEvent;
namespace Mathf = hr::Mathf;

namespace {
// Gravity values are multiplied by this, so a positive one pulls down and a negative one lifts.
const Vector3 kDown{0.f, -1.f, 0.f};
}  // namespace

void Enemy::Awake() {
  EventSystem::S()->Register(EventID::OnGameStart, OnEvent(this, &Enemy::EventStartMove));
  EventSystem::S()->Register(EventID::OnStopSpawnEnemy, OnEvent(this, &Enemy::EventStopSpawnEnemy));
  jumpTrackTrans.clear();
}

// Mirrors Awake with the same pairs, so no event is left pointing at a destroyed opponent.
void Enemy::OnDestroy() {
  EventSystem::S()->UnRegister(EventID::OnGameStart, OnEvent(this, &Enemy::EventStartMove));
  EventSystem::S()->UnRegister(EventID::OnStopSpawnEnemy, OnEvent(this, &Enemy::EventStopSpawnEnemy));
}

void Enemy::Start() {
  // The upper bound is excluded, giving types 0 to 6. The draw replaces a type set before Start,
  // so SetType must come after it to last.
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

// The smaller of the two counts, so an index below it is valid in `points`: 12 children and 10
// points give 10.
int Enemy::waypointCount() const {
  Transform* parent = EnemySpawner::S()->wayPoint;
  const int n = parent ? parent->childCount() : 0;
  return std::min(n, static_cast<int>(WaypointScript::S()->points.size()));
}

void Enemy::EventStartMove(int, const EventParams&) {
  const int n = waypointCount();
  auto& points = WaypointScript::S()->points;
  for (int i = 0; i < n; ++i) {
    Transform* w = points[static_cast<size_t>(i)];
    if (!w) continue;
    Vector3 d = (w->position() - transform()->position()).normalized();
    if (Vector3::Dot(d, w->right()) > 0.f) {
      // Takes the waypoint after the first one lying ahead along the road: if that is 4, steering
      // begins at 5. With none ahead the index stays as it was.
      curWayIndex = i + 1;
      break;
    }
  }
  // A random first delay keeps the opponents from changing speed in unison.
  changeDirTimer = hr::Random::Range(0.f, 3.f);
  startMove = true;
  moveSpeed = 0.f;
  maxMoveSpeed = static_cast<float>(hr::Random::Range(20, 70));
}

// Clearing the way back to 60 matters as much as the 40 itself, since redrawSpeed would otherwise
// raise the limit again.
void Enemy::EventStopSpawnEnemy(int, const EventParams&) {
  maxRandSpeed = 40;
  isStopSpawn = true;
}

// Leaves `curWayIndex` alone, unlike the start event; a start from false rolls at 10 at once.
void Enemy::StartMove(bool isStart) {
  startMove = true;
  moveSpeed = isStart ? 0.f : 10.f;
  maxMoveSpeed = static_cast<float>(hr::Random::Range(20, 70));
}

// Only x is read by the step, as the share of `lrSpeed` spent sideways.
void Enemy::SetDir(hr::Vector2 dir) { moveDir = Vector3(dir.x, 0.f, 1.f); }

bool Enemy::IsWorldFrontPlayer() const {
  PlayerSystem* p = PlayerSystem::S();
  return p && (p->transform()->position() - transform()->position()).z < 0.f;
}

bool Enemy::IsFrontPlayer() const {
  PlayerSystem* p = PlayerSystem::S();
  if (!p) return false;
  Vector3 toPlayer = (p->transform()->position() - transform()->position()).normalized();
  return Vector3::Dot(toPlayer, transform()->forward()) < 0.f;
}

// --- per frame ---

void Enemy::Update() {
  const float dt = hr::Time::deltaTime();
  // A knock-out takes the id off the list itself; after the finish the last report stands.
  if (!isDie && !isFinish) {
    if (IsWorldFrontPlayer())
      EnemySpawner::S()->AddEnemyFrontPlayer(id);
    else
      EnemySpawner::S()->RemoveEnemyFrontPlayer(id);
  }
  if (startMove && !getJump) redrawSpeed(dt);
  if (isDie) {
    dieTimer -= dt;
    if (dieTimer < 0.f) {
      // Refilled so that a further frame before the removal does not ask for it again.
      dieTimer = 6.f;
      hr::Destroy(gameObject());
    }
  }
  // The flag over its head only shows where it is: headless it stays put.
  if (typeFlag && head && gameObject()->engine().drawing()) {
    typeFlag->set_position(head->position() + Vector3(0.f, 1.f, 0.f));
    if (hr::Camera* cam = hr::Camera::main()) typeFlag->LookAt(cam->transform()->position());
  }
}

// Ahead of the player it races slower (20 to 39), behind it faster (20 to 59); once
// spawning has stopped every draw is the slow one.
void Enemy::redrawSpeed(float dt) {
  // Update skips this on a jump track, so the countdown pauses there.
  changeDirTimer -= dt;
  if (changeDirTimer >= 0.f) return;
  float t = hr::Random::Range(1.f, 3.f);
  changeDirInterval = t;
  changeDirTimer = t;
  if (IsFrontPlayer())
    maxRandSpeed = 40;
  else if (!isStopSpawn)
    maxRandSpeed = 60;
  maxMoveSpeed = static_cast<float>(hr::Random::Range(20, maxRandSpeed));
}

// --- the physics step ---

void Enemy::FixedUpdate() {
  // A knock-out clears `startMove`, which leaves the body to the rag-doll physics.
  if (!startMove) return;
  const float dt = hr::Time::fixedDeltaTime();
  if (getJump)
    flyJumpTrack(dt);
  else
    followWaypoints(dt);

  // Moves with the speed of the step before; the change below shows in the next velocity.
  if (cc) cc->Move(desDir * dt);
  if (getScoreBoard) {
    // The run-out: braking and its ceiling are drawn anew every step.
    float r1 = static_cast<float>(hr::Random::Range(10, 60));
    float r2 = static_cast<float>(hr::Random::Range(30, 60));
    // At 50 with draws of 40 and 30 and a 0.02 s step, braking gives 49.2 and the ceiling then
    // cuts it to 30.
    moveSpeed = Mathf::Clamp(moveSpeed - dt * r1, 0.f, r2);
  } else {
    float s = moveSpeed < maxMoveSpeed ? 1.f : -1.f;
    // Speed climbs by 20 per second, but a lowered target bites at once: at 50 with a target of
    // 30, 49.6 is clamped to 30.
    moveSpeed = Mathf::Clamp(moveSpeed + s * 20.f * dt, 0.f, maxMoveSpeed);
  }
}

// Along the guide points of a jump track, without gravity or drift. With nothing to follow
// (searching for the track after a landing) the last velocity stays.
void Enemy::flyJumpTrack(float dt) {
  while (!jumpTrackTrans.empty() && !jumpTrackTrans.front()) jumpTrackTrans.pop_front();
  if (!inJump || jumpTrackTrans.empty()) return;
  Transform* self = transform();
  Transform* g = jumpTrackTrans.front();
  Vector3 F = self->forward();
  // Once behind, the point is dropped, but it still steers this step.
  if (Vector3::Dot(F, (g->position() - self->position()).normalized()) < 0.f) jumpTrackTrans.pop_front();
  // The velocity runs parallel to the guide's forward, not toward the guide, so a sideways offset
  // is kept.
  desDir = g->forward() * moveSpeed;
  self->set_rotation(Quaternion::LookRotation(Vector3::Lerp(F, g->forward(), dt), Vector3::up()));
}

void Enemy::followWaypoints(float dt) {
  Transform* self = transform();
  const int n = waypointCount();
  // Before the first waypoint is chosen, or past the last, it runs straight on.
  if (curWayIndex >= 0 && curWayIndex < n) {
    if (Transform* w = WaypointScript::S()->points[static_cast<size_t>(curWayIndex)]) {
      Vector3 F = self->forward();
      // Distance measured along the heading: at 12 it waits, at 6 it steers, at 0.8 or when
      // already behind it moves on, one waypoint per step.
      float ahead = Vector3::Dot(F, w->position() - self->position());
      float a = Vector3::Angle(F, w->right());
      if (ahead >= 10.f) {
        // Too far to steer by yet.
      } else if (ahead <= 1.f) {
        ++curWayIndex;
      } else if (a > 0.f && !inJump) {
        steer(*w, dt);
      }
    }
  }

  // An eighth of the forward speed: at 40 it can drift 5 per second.
  lrSpeed = moveSpeed * 0.125f;
  if (inJump) {
    desDir = self->forward() * moveSpeed + kDown * tempJumpGravity;
    // From -40 with a fall speed of 50, the lift fades to nothing after 0.8 s and then becomes a
    // growing fall.
    tempJumpGravity += dt * static_cast<float>(jumpFallSpeed);
    if (body) {
      Vector3 e = body->localEulerAngles();
      body->set_localRotation(Quaternion::Lerp(body->localRotation(), Quaternion::Euler(20.f, e.y, e.z), dt));
    }
  } else {
    // A constant pull that does not build up, enough to hold it against the road.
    desDir = self->forward() * moveSpeed + kDown * gravity;
  }
  desDir += self->right() * (lrSpeed * moveDir.x);
}

// Levels the heading onto the road at `w`, then turns it to the road's direction there; the
// turn value follows the heading error.
void Enemy::steer(const Transform& w, float dt) {
  Transform* self = transform();
  const Vector3 normal = w.forward();
  Vector3 F = self->forward();
  // The double cross product removes the part of the heading along the normal: with normal (0, 1,
  // 0), (0.6, 0.8, 0) becomes (0.6, 0, 0).
  Vector3 flat = Vector3::Cross(normal, Vector3::Cross(F, normal));
  self->set_rotation(Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(flat, normal), 5.f * dt));
  Quaternion target = Quaternion::LookRotation(w.right(), normal);
  // Measured before the turn below shrinks the error. It is full from 6 degrees up, and 3 degrees
  // give 0.5.
  float c = Mathf::Clamp(Quaternion::Angle(self->rotation(), target) / 6.f, 0.f, 1.f);
  // Positive when the road bends to its right.
  float side = Vector3::Cross(self->forward(), w.right()).y > 0.f ? 1.f : -1.f;
  curTrunValue = Mathf::Lerp(curTrunValue, c * side, 2.f * dt);
  if (anim) anim->SetFloat("Turn", curTrunValue);
  self->set_rotation(Quaternion::Lerp(self->rotation(), target, 15.f * dt));
  // Comes last, so the body is aligned under the new heading.
  if (rayPoint && body) AlignToRoad(*rayPoint, *body);
}

bool Enemy::OnMessage(const std::string& method, const std::any& value) {
  if (method == "PlayDieSound") {
    PlayDieSound();
    return true;
  }
  if (method == "SetDir") {
    // The pointer form of the cast gives null for a wrong type, so such a message is ignored yet
    // still counts as handled.
    if (auto* d = std::any_cast<hr::Vector2>(&value)) SetDir(*d);
    return true;
  }
  return false;
}

// `jumpTrackTrans` is left out: it is refilled from the track on each entry.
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
