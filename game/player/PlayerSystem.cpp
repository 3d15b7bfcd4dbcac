/*
 * Drives the player's racer: input and messages set flags and a direction, and the physics step
 * turns them into motion. Update starts the race on a tap, samples the finger, and refreshes rank,
 * crown and sound. FixedUpdate builds the velocity desDir for the present state (jump track, jump
 * arc, flip or road), moves the controller by it, then works out the speed for the next step. The
 * branches also shift the body and the camera's idlePos, and the camera is updated last, once the
 * racer has moved.
 */
#include "game/player/PlayerSystem.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventSystem.h"
#include "framework/timer/Timer.h"
#include "framework/touch/TouchX.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/EnemySpawner.h"
#include "game/track/Accelerate.h"
#include "game/track/GroundAlign.h"
#include "game/track/Jump.h"
#include "game/track/Score.h"
#include "game/track/WaypointScript.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"


using hr::Quaternion;
using hr::Transform;
using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventSystem;
using Korvane::Game::Timer;
namespace Mathf = hr::Mathf;

namespace {
const Vector3 kDown{0.f, -1.f, 0.f};

Vector3 withX(Vector3 v, float x) { return {x, v.y, v.z}; }
}  // namespace

// --- start-up and race start ---

void PlayerSystem::Start() {
  jumpTrackTrans.clear();
  if (!cameraCtl) return;
  cameraCtl->targetFollow = transform();
  cameraCtl->targetRot = transform();
  cameraCtl->SetReady();
}

void PlayerSystem::StartMove() {
  UIManager::S()->Change2GamePanel();
  if (cameraCtl) {
    cameraCtl->startFollow = true;
    if (cameraCtl->cameraFollow && cameraCtl->idlePos) {
      cameraCtl->cameraFollow->set_position(cameraCtl->idlePos->position());
      cameraCtl->cameraFollow->set_rotation(cameraCtl->idlePos->rotation());
    }
    cameraCtl->SetIdle();
  }
  startMove = true;
  if (cameraCtl) cameraCtl->StartShake();
  EnemySpawner::S()->canSpawn = true;
  EventSystem::S()->Send(EventID::OnGameStart);
  hr::Ref<CameraCtl> cam = cameraCtl;
  Timer::S()->DelayCall(
      0.5f,
      [cam] {
        if (cam) cam->OpenWeather(true);
      },
      gameObject());
}

void PlayerSystem::SetSpeedType(SpeedType type) { speedType = type; }

// Keeps the sideways part alone and sets forward to 1, so a stick pulled straight back, (0, -1),
// steers like one pushed ahead.
void PlayerSystem::SetDir(hr::Vector2 dir) { moveDir = Vector3(dir.x, 0.f, 1.f); }

void PlayerSystem::UpdateCamera(hr::Vector2) {}

// A known name counts as handled even if the value has another type: the pointer form of any_cast
// then gives null, and the old setting stays.
bool PlayerSystem::OnMessage(const std::string& method, const std::any& value) {
  if (method == "SetDir") {
    if (auto* d = std::any_cast<hr::Vector2>(&value)) SetDir(*d);
    return true;
  }
  if (method == "SetSpeedType") {
    if (auto* t = std::any_cast<SpeedType>(&value)) SetSpeedType(*t);
    return true;
  }
  return false;
}

// --- effects ---

namespace {
void playOrStop(hr::Ref<hr::ParticleSystem>& p, bool play) {
  if (!p) return;
  if (play)
    p->Play(true);
  else
    p->Stop(true);
}
}  // namespace

void PlayerSystem::playEffects(std::vector<hr::Ref<hr::ParticleSystem>>& fx, bool flag) {
  for (auto& p : fx) playOrStop(p, flag && !isDie);
}

void PlayerSystem::PlayAccFx(bool flag) { playEffects(accFx, flag); }

void PlayerSystem::PlayFireFx(bool flag) { playEffects(fireFx, flag); }

void PlayerSystem::PlayMountFx(int id, bool flag) {
  if (id < 0 || id >= static_cast<int>(snowFx.size())) return;
  playOrStop(snowFx[static_cast<size_t>(id)], flag && !isDie);
}

void PlayerSystem::setRim(float v) {
  for (auto& r : allRenders)
    if (r)
      if (auto m = r->material()) m->SetFloat("_RimLerp", v);
}

// --- the physics step ---

float PlayerSystem::speedFraction() const { return (moveSpeed - 10.f) / (maxMoveSpeed - 10.f); }

// The velocity is built from the speed the last step left, and the new speed is worked out after
// the move. Before the start just the camera is updated, and a dead racer skips the step.
void PlayerSystem::FixedUpdate() {
  if (isDie) return;
  if (!startMove) {
    if (cameraCtl) cameraCtl->UpdateFollowCameraPos2();
    return;
  }
  const float dt = hr::Time::fixedDeltaTime();
  Transform* self = transform();

  // Boost countdown; outside a boost (also from the step that ends one) the blur follows the speed.
  if (inAccelerate) {
    accelerateTimer -= dt;
    if (accelerateTimer < 0.f) {
      inAccelerate = false;
      // Back to the normal limit; the clamps further down cut a faster racer to it in this same
      // step.
      maxMoveSpeed = 40.f;
      if (ainm) ainm->SetBool("Accelerate", false);
      PlayAccFx(false);
      setRim(0.f);
      accelerateTimer = accelerateInterval;
    }
  }
  if (!inAccelerate && cameraCtl && cameraCtl->blur) {
    cameraCtl->blur->blurScale = (moveSpeed - 10.f) * 0.0035f / (maxMoveSpeed - 10.f);
  }

  if (getJump) {
    // On a jump track the guide points steer; searching for the track keeps the last velocity.
    if (inJump) flyJumpTrack(dt);
  } else {
    followWaypoints(dt);

    // Free riding steers harder with speed: with maxMoveSpeed at 40, a speed of 25 gives 25 * 0.5
    // * 0.5 = 6.25, and a speed of 10 gives 0, raised to 1.
    if (inCar)
      lrSpeed = 5.5f;
    else if (getScoreBoard)
      lrSpeed -= 2.f * dt;
    else
      lrSpeed = Mathf::Clamp(moveSpeed * 0.5f * speedFraction(), 1.f, 30.f);

    if (inJump)
      arc(dt);
    else if (inFlip)
      flip(dt);
    else
      desDir = self->forward() * moveSpeed + kDown * gravity;

    float side = moveDir.x * lrSpeed;
    // Added after the three branches above, since each of them assigns desDir afresh.
    desDir += self->right() * side;
    if (side != 0.f) lean(moveDir.x, true, dt);
    // followWaypoints returns early past the last waypoint, before its own alignment, so the body
    // is aligned here as well.
    if (getScoreBoard) alignToGround();
  }

  if (cc) cc->Move(desDir * dt);

  if (inJump) {
    accTimer -= dt;
    // Gains 5 / accTimer units a second. The floor of 0.5 keeps the divisor above zero and limits
    // the gain to 10 units a second.
    moveSpeed = Mathf::Clamp(moveSpeed + dt * 5.f / std::max(accTimer, 0.5f), 0.f, maxMoveSpeed);
  } else if (getScoreBoard) {
    // The cap of 30 takes effect at once, and braking from there to a stand takes 1.5 seconds.
    moveSpeed = Mathf::Clamp(moveSpeed - 20.f * dt, 0.f, 30.f);
  } else {
    float a = keepTouching ? 20.f : -10.f;
    // From 10 to 40 takes 1.5 seconds with the finger down and twice that to fall back; this
    // branch does not let the speed drop under 10.
    moveSpeed = Mathf::Clamp(moveSpeed + a * dt, 10.f, maxMoveSpeed);
  }

  accTimer -= dt;
  if (cameraCtl) {
    // At a speed of 40 a spent accTimer gives 40 / 0.5 = 80, while an accTimer of 1 gives 40,
    // raised to 60.
    float target = Mathf::Clamp(moveSpeed / std::max(accTimer, 0.5f), 60.f, 90.f);
    cameraCtl->cameraFollowSpeed = Mathf::Lerp(cameraCtl->cameraFollowSpeed, target, 4.f * dt);
  }

  if (hr::Camera* cam = hr::Camera::main()) {
    if (inAccelerate)
      cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, 100.f, 2.f * dt);
    else
      cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, 90.f, 13.f * dt);
  }

  if (cameraCtl) cameraCtl->UpdateFollowCameraPos2();
}

// Turns the racer along the road and counts waypoints off. A waypoint's right axis points down the
// road and its forward axis is the road's normal, so the two are used in those roles below.
void PlayerSystem::followWaypoints(float dt) {
  if (!wayPoint) return;
  const int n = wayPoint->childCount();
  if (curWayIndex >= n || curWayIndex < 0) return;  // past the end: keep the heading
  auto& points = WaypointScript::S()->points;
  if (curWayIndex >= static_cast<int>(points.size())) return;
  Transform* w = points[static_cast<size_t>(curWayIndex)];
  if (!w) return;
  Transform* self = transform();

  Vector3 F = self->forward();
  float ahead = Vector3::Dot(F, w->position() - self->position());
  float a = Vector3::Angle(F, w->right());
  if (ahead >= 100.f) return;
  // Passed or nearly so, measured along the heading. One waypoint is counted off per step, and the
  // racer does not turn in that step.
  if (ahead <= 1.f) {
    ++curWayIndex;
    return;
  }
  if (!(a > 0.f) || inJump || inFlip) return;

  // Level the heading onto the road plane first, then turn toward the waypoint's direction.
  Vector3 normal = w->forward();
  // The double cross product removes the part of F along the normal: a heading of (0, -0.6, 0.8)
  // on a level road becomes (0, 0, 0.8).
  Vector3 flat = Vector3::Cross(normal, Vector3::Cross(F, normal));
  self->set_rotation(Quaternion::Lerp(self->rotation(), Quaternion::LookRotation(flat, normal), 8.f * dt));
  Quaternion T = Quaternion::LookRotation(w->right(), normal);

  if (moveDir.x != 0.f) {
    curTrunValue = Mathf::Lerp(curTrunValue, moveDir.x, 2.f * dt);
  } else {
    Vector3 F1 = self->forward();
    float sideSign = Vector3::Cross(F1, w->right()).y > 0.f ? 1.f : -1.f;
    // Without steering, the lean follows the bend: 3 degrees off the road gives 0.5, and 6 or more
    // gives the full 1, signed by side.
    float k = sideSign * Mathf::Clamp(Quaternion::Angle(self->rotation(), T) / 6.f, 0.f, 1.f);
    curTrunValue = Mathf::Lerp(curTrunValue, k, 4.f * dt);
    lean(k, false, dt);
  }
  if (ainm) ainm->SetFloat("Turn", curTrunValue);

  // The angle a, taken before levelling, picks the turn rate from the curve. Inside a jump area
  // the racer keeps its heading.
  if (!getInJumpArea) self->set_rotation(Quaternion::Lerp(self->rotation(), T, dt * curve.Evaluate(a) * 5.f));
  alignToGround();
}

// Leans camera and body by v, whose sign gives the side, scaled by the speed fraction, which is 0
// at a speed of 10 and 1 at maxMoveSpeed. The steering flag tells the player's own input from a
// bend in the road. Without cameraCtl the body does not lean either.
void PlayerSystem::lean(float v, bool steering, float dt) {
  const float s = speedFraction();
  if (!cameraCtl) return;
  Transform* idle = cameraCtl->idlePos;
  Transform* standard = cameraCtl->idlePos_Standard;
  if (idle && standard) {
    Vector3 lp = idle->localPosition();
    // The target is offset from the standard position, not the current one, so repeated steps
    // don't add up.
    float x = Mathf::Lerp(lp.x, standard->localPosition().x + v * maxCameraLROffsetValue * s, 2.f * dt);
    idle->set_localPosition(withX(lp, x));
  }
  if (body && !(steering && getScoreBoard)) {
    Vector3 e = body->localEulerAngles();
    Quaternion to = Quaternion::Euler(e.x, v * maxCameraLRRotateValue * s, e.z);
    body->set_localRotation(Quaternion::Lerp(body->localRotation(), to, 3.f * dt));
  }
  if (idle) {
    float Y = steering ? maxCameraLRRotateValue - 5.f : maxCameraLRRotateValue;
    Vector3 e = idle->localEulerAngles();
    Quaternion to = Quaternion::Euler(e.x, v * Y * s, e.z);
    idle->set_localRotation(Quaternion::Lerp(idle->localRotation(), to, 3.f * dt));
  }
}

void PlayerSystem::alignToGround() {
  if (rayPoint && body) AlignToRoad(*rayPoint, *body);
}

// --- airborne branches ---

void PlayerSystem::flyJumpTrack(float dt) {
  Transform* self = transform();
  if (ainm) ainm->SetFloat("Turn", 0.f);
  Vector3 F = self->forward();
  Vector3 D = F;
  while (!jumpTrackTrans.empty() && !jumpTrackTrans.front()) jumpTrackTrans.pop_front();
  if (!jumpTrackTrans.empty()) {
    Transform* g = jumpTrackTrans.front();
    // A point less than a unit ahead counts as passed, but still steers this step.
    if (Vector3::Dot(F, g->position() - self->position()) < 1.f) jumpTrackTrans.pop_front();
    D = g->forward();
    self->set_rotation(Quaternion::LookRotation(Vector3::Lerp(F, g->forward(), 2.f * dt), Vector3::up()));
  }
  // With four or fewer points left, a negative timer makes the next step's countdown end a running
  // boost.
  if (jumpTrackTrans.size() <= 4) accelerateTimer = -1.f;
  // No gravity here: the climb and fall come from the guide points' directions.
  desDir = D * moveSpeed + self->right() * (moveDir.x * 40.f);
  if (body) {
    Vector3 e = body->localEulerAngles();
    Quaternion to = Quaternion::Euler(e.x, moveDir.x * maxCameraLRRotateValue * speedFraction(), e.z);
    body->set_localRotation(Quaternion::Lerp(body->localRotation(), to, 3.f * dt));
  }
  if (cameraCtl && cameraCtl->idlePos && cameraCtl->jumpPos) {
    Transform* idle = cameraCtl->idlePos;
    Transform* jp = cameraCtl->jumpPos;
    idle->set_localPosition(Vector3::Lerp(idle->localPosition(), jp->localPosition(), 2.f * dt));
    idle->set_localRotation(Quaternion::Lerp(idle->localRotation(), jp->localRotation(), 2.f * dt));
  }
}

void PlayerSystem::arc(float dt) {
  Transform* self = transform();
  if (ainm) ainm->SetFloat("Turn", 0.f);
  // tempJumpGravity is a downward speed, so a negative value lifts the racer. Starting at -10 with
  // a jumpFallSpeed of 20, it lifts for half a second, then pulls down, at no more than 30 units a
  // second.
  desDir = self->forward() * moveSpeed + kDown * tempJumpGravity;
  tempJumpGravity = Mathf::Clamp(tempJumpGravity + dt * static_cast<float>(jumpFallSpeed), -100.f, 30.f);
  if (body) {
    Vector3 e = body->localEulerAngles();
    body->set_localRotation(Quaternion::Lerp(body->localRotation(), Quaternion::Euler(20.f, e.y, e.z), dt));
  }
  if (cameraCtl && cameraCtl->idlePos && cameraCtl->idlePos_Standard) {
    Transform* idle = cameraCtl->idlePos;
    Vector3 lp = idle->localPosition();
    idle->set_localPosition(withX(lp, Mathf::Lerp(lp.x, cameraCtl->idlePos_Standard->localPosition().x, 6.f * dt)));
  }
}

void PlayerSystem::flip(float dt) {
  Transform* self = transform();
  if (ainm) ainm->SetFloat("Turn", 0.f);
  desDir = self->forward() * moveSpeed + kDown * tempJumpGravity;
  tempJumpGravity = Mathf::Clamp(tempJumpGravity + dt * static_cast<float>(jumpFallSpeed), -100.f, 30.f);
  // A full turn takes 0.9 seconds.
  if (body) body->Rotate(Vector3(0.f, 0.f, 400.f * dt));
  if (cameraCtl && cameraCtl->idlePos && cameraCtl->flipPos) {
    Transform* idle = cameraCtl->idlePos;
    idle->set_localPosition(Vector3::Lerp(idle->localPosition(), cameraCtl->flipPos->localPosition(), 6.f * dt));
  }
}

// --- per frame ---

void PlayerSystem::Update() {
  if (huangguan) huangguan->transform()->Rotate(Vector3(0.f, 1.f, 0.f));
  if (isDie) {
    // The physics step returns at once for a dead racer, so the camera is kept going from here.
    if (cameraCtl) cameraCtl->UpdateFollowCameraPos2();
    return;
  }

  if (hr::Input::GetMouseButtonDown(0)) {
    Vector3 p = hr::Input::mousePosition();
    if (!Korvane::Game::TouchX::IsPointerOverUIObject({p.x, p.y}) && !startMove && !getScoreBoard) StartMove();
  }

  if (!isFinish) {
    UIManager* ui = UIManager::S();
    // The scale is fixed rather than tied to maxMoveSpeed: 40 shows as 0.6 and 60 as 1.
    ui->speedProgressValue = (moveSpeed - 10.f) / 50.f;
    curRank = static_cast<int>(EnemySpawner::S()->enemyFrontPlayer.size()) + 1;
    ui->UpdateGameRankShow(curRank);
    // Only racing: before the start the opponents have not reported where they are, and a
    // crown on the ready screen came and went in its first frames.
    if (huangguan) huangguan->SetActive(startMove && curRank == 1);
    // FixedUpdate reads this to choose between gaining and losing speed; it comes from the pointer
    // itself, not from speedType.
    keepTouching = hr::Input::GetMouseButton(0);
  } else {
    // Past the finish line the racer speeds up as if the finger stayed down.
    keepTouching = true;
  }

  SoundManager* sound = SoundManager::S();
  if (inJump) {
    sound->PlayRollSound(1.f, SoundType::PlayerRollFly);
  } else {
    // Rolling on the ground stays at 0.7 or below, under the full volume used in the air.
    float volume = Mathf::Clamp((moveSpeed - 10.f) / (maxMoveSpeed - 10.f), 0.f, 0.7f);
    sound->PlayRollSound(volume, inSnow ? SoundType::PlayerRollSnow : SoundType::PlayerRollRoad);
  }
}

void PlayerSystem::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("allRenders", allRenders);
  v("curve", curve);
  v("body", body);
  v("cameraCtl", cameraCtl);
  v("ainm", ainm);
  v("cc", cc);
  v("snowFx", snowFx);
  v("fireFx", fireFx);
  v("accFx", accFx);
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
  v("speedType", speedType);
  v("getJump", getJump);
  v("inJump", inJump);
  v("wayPoint", wayPoint);
  v("curWayIndex", curWayIndex);
  v("inAccelerate", inAccelerate);
  v("accelerateTimer", accelerateTimer);
  v("accelerateInterval", accelerateInterval);
  v("maxCameraLROffsetValue", maxCameraLROffsetValue);
  v("maxCameraLRRotateValue", maxCameraLRRotateValue);
  v("getInJumpArea", getInJumpArea);
  v("curRank", curRank);
  v("explosionPos", explosionPos);
  v("huangguan", huangguan);
  v("rayPoint", rayPoint);
  v("inFlip", inFlip);
  v("scoreList", scoreList);
}
