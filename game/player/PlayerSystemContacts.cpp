// The racer's reactions to trigger volumes: zones, pickups, take-offs, landings, the
// finish run-out and death. Split from PlayerSystem.cpp, which holds the step.
#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "framework/events/EventSystem.h"
#include "framework/timer/Timer.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Accelerate.h"
#include "game/track/Jump.h"
#include "game/track/Score.h"
#include "game/track/WaypointScript.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"

using hr::Transform;
using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventSystem;
using Korvane::Game::Timer;

// The tests are independent and run in order, so one contact can do two things: Mount first ends a
// flight through land() and then marks the racer as in snow. After death contacts are ignored,
// which leaves the flags at their last values. Once isFinish is set, Road and Mount no longer call
// land(), though Mount still sets inSnow.
void PlayerSystem::TriggerEnter(hr::Collider& other) {
  if (isDie) return;
  const std::string& tag = other.tag();
  if (tag == "JumpArea") getInJumpArea = true;
  if (tag == "Car") enterCar();
  if (tag == "GetJump") enterJumpTrack(other);
  if (tag == "Jump") enterArc(other);
  if (tag == "Flip") enterFlip(other);
  if ((tag == "Road" || tag == "Mount") && !isFinish) land();
  if (tag == "Enemy") hitEnemy(other);
  if (tag == "Accelerate") speedBoost(other);
  if (tag == "StopSpawnEnemy") {
    EnemySpawner::S()->canSpawn = false;
    EventSystem::S()->Send(EventID::OnStopSpawnEnemy);
  }
  if (tag == "Weather" && cameraCtl) cameraCtl->CloseAllWeather();
  if (tag == "ScoreBoard") {
    // A second board stops here, so the landing effects and the two timers that lead to the win
    // panel are started once.
    if (getScoreBoard) return;
    landOnScoreBoard();
  }
  if (tag == "Finish") isFinish = true;
  // scoreList holds the score volumes the racer is inside: they are added here, removed in
  // TriggerExit and drawn from by chooseMultiplier().
  if (tag == "Score")
    if (Score* s = other.GetComponent<Score>()) scoreList.push_back(s);
  if (tag == "CarSide" || tag == "Stone") DoDie();
  if (tag == "Mount") inSnow = true;
  if (tag == "Coin") UIManager::S()->curLevelWinMoneyNum += 10;
}

void PlayerSystem::TriggerExit(hr::Collider& other) {
  if (isDie) return;
  const std::string& tag = other.tag();
  if (tag == "JumpArea") getInJumpArea = false;
  if (tag == "Car") {
    inCar = false;
    if (cameraCtl) cameraCtl->SetIdle();
  }
  if (tag == "Score") {
    Score* s = other.GetComponent<Score>();
    // Matched by address, and at most one entry goes; a Score that was not listed leaves the list
    // unchanged.
    auto it = std::find_if(scoreList.begin(), scoreList.end(), [s](const hr::Ref<Score>& r) { return r.get() == s; });
    if (it != scoreList.end()) scoreList.erase(it);
  }
  if (tag == "Mount") inSnow = false;
}

void PlayerSystem::TriggerSnow(int id, bool flag) { PlayMountFx(id, flag); }

// --- zones and pickups ---

void PlayerSystem::enterCar() {
  inCar = true;
  if (cameraCtl) cameraCtl->SetCar();
  // Slow motion for one real second; every contact schedules its own restore.
  hr::Time::set_timeScale(0.65f);
  hr::Tween::DelayedCall(1.f, [] { hr::Time::set_timeScale(1.f); });
}

// A hit changes no state of the racer itself. The enemy answers through a message that travels up
// from the touched collider, so that collider may sit on a child of the object that handles it.
void PlayerSystem::hitEnemy(hr::Collider& other) {
  other.SendMessageUpwards("PlayDieSound");
  if (cameraCtl) cameraCtl->ShakeOnce2();
  SoundManager::S()->DoBuzz(BuzzType::Hit);
  SoundManager::S()->PlaySound(SoundType::PlayerHit);
}

void PlayerSystem::speedBoost(hr::Collider& other) {
  SoundManager::S()->PlaySound(SoundType::PlayerSpeedup);
  Accelerate* a = other.GetComponent<Accelerate>();
  if (!a) return;
  // The boost overwrites the running values and does not add to them: a pad with accTime 3 sets
  // both timer fields to 3, whatever was left of an earlier boost. Without an Accelerate component
  // the contact only plays the sound.
  moveSpeed = maxMoveSpeed = a->accSpeed;
  accelerateTimer = accelerateInterval = a->accTime;
  accTimer = 1.f;
  if (cameraCtl && cameraCtl->blur) cameraCtl->blur->blurScale = 0.007f;
  PlayAccFx(true);
  setRim(1.f);
  if (ainm) ainm->SetBool("Accelerate", true);
  inAccelerate = true;
}

// --- take-offs and landing ---

void PlayerSystem::enterJumpTrack(hr::Collider& other) {
  SoundManager::S()->PlaySound(SoundType::PlayerJump);
  // Cleared first so that the list holds the children of this take-off alone, in child order, even
  // if an earlier track was not finished.
  jumpTrackTrans.clear();
  for (Transform* child : other.transform()->children()) jumpTrackTrans.emplace_back(child);
  accTimer = 2.f;
  // Both flags are needed: getJump makes land() search for the next waypoint, and inJump makes it
  // play the landing effects. An arc sets only inJump, so its landing skips the search.
  getJump = true;
  inJump = true;
  moveSpeed = 40.f;
  curTrunValue = 0.f;
  PlayAccFx(true);
  if (ainm) ainm->SetBool("Accelerate", true);
}

void PlayerSystem::enterArc(hr::Collider& other) {
  hr::Debug::LogError("Jump");
  SoundManager::S()->PlaySound(SoundType::PlayerJump);
  if (Jump* j = other.GetComponent<Jump>()) {
    // jumpGravity keeps the value given by this take-off, and each landing copies it back into
    // tempJumpGravity.
    jumpGravity = tempJumpGravity = static_cast<float>(j->jumpGravity);
    inJump = true;
    jumpFallSpeed = j->jumpFallSpeed;
  }
  curTrunValue = 0.f;
  if (body) {
    Vector3 e = body->localEulerAngles();
    // Only the x angle is replaced: {5, 90, 3} becomes {-20, 90, 3}, so heading and roll carry on
    // into the flight.
    body->set_localEulerAngles({-20.f, e.y, e.z});
  }
}

void PlayerSystem::enterFlip(hr::Collider& other) {
  hr::Debug::LogError("Flip");
  // Set apart from inJump because a flip has its own branch in land(), which also straightens the
  // body.
  inFlip = true;
  SoundManager::S()->PlaySound(SoundType::PlayerJump);
  if (Jump* j = other.GetComponent<Jump>()) {
    jumpGravity = tempJumpGravity = static_cast<float>(j->jumpGravity);
    jumpFallSpeed = j->jumpFallSpeed;
  }
  curTrunValue = 0.f;
  if (body) {
    Vector3 e = body->localEulerAngles();
    body->set_localEulerAngles({0.f, e.y, e.z});
  }
}

// Runs on Road and Mount contacts before the finish, also while the racer is simply rolling, so
// each block is guarded by its own flight flag and with none set nothing happens. A track jump
// passes through the first two blocks: the first restores speed, camera and waypoint, the second
// gives the landing effects.
void PlayerSystem::land() {
  auto fireForASecond = [this] {
    PlayFireFx(true);
    hr::Ref<PlayerSystem> self(this);
    // The call comes a second later and may outlive the racer, so it holds a reference it can test
    // and not the bare this.
    hr::Tween::DelayedCall(1.f, [self] {
      if (self) self->PlayFireFx(false);
    });
  };
  auto resetCameraAnchor = [this] {
    if (!cameraCtl || !cameraCtl->idlePos || !cameraCtl->idlePos_Standard) return;
    cameraCtl->idlePos->set_localPosition(cameraCtl->idlePos_Standard->localPosition());
    cameraCtl->idlePos->set_localRotation(cameraCtl->idlePos_Standard->localRotation());
  };

  if (getJump) {
    if (ainm) ainm->SetBool("Accelerate", false);
    jumpTrackTrans.clear();
    moveSpeed = 30.f;
    if (cameraCtl) cameraCtl->cameraFollowSpeed = 60.f;
    accTimer = 2.f;
    resetCameraAnchor();
    // Find the track again: aim past the first waypoint that lies ahead.
    const int n = wayPoint ? wayPoint->childCount() : 0;
    auto& points = WaypointScript::S()->points;
    Transform* self = transform();
    // The search starts at the current index, raised to 0 if negative, and stays within both the
    // child count and the list. A positive dot product means less than 90 degrees off the racer's
    // forward axis. From index 4, with points 4 and 5 behind and 6 ahead, it stops at j = 6 and
    // sets curWayIndex to 7.
    for (int j = std::max(curWayIndex, 0); j < n && j < static_cast<int>(points.size()); ++j) {
      Transform* p = points[static_cast<size_t>(j)];
      if (!p) continue;
      Vector3 d = (p->position() - self->position()).normalized();
      if (Vector3::Dot(d, self->forward()) > 0.f) {
        curWayIndex = j + 1;
        hr::Debug::LogError("找到的Index: " + std::to_string(j));
        // Cleared only when a point ahead was found; otherwise the flag stays set and the next
        // Road or Mount contact searches again.
        getJump = false;
        break;
      }
    }
  }
  if (inJump) {
    SoundManager::S()->DoBuzz(BuzzType::Hit);
    SoundManager::S()->PlaySound(SoundType::PlayerLand);
    fireForASecond();
    if (cameraCtl) {
      cameraCtl->SetIdle();
      cameraCtl->ShakeOnce2();
    }
    inJump = false;
    tempJumpGravity = jumpGravity;
  }
  if (inFlip) {
    SoundManager::S()->DoBuzz(BuzzType::Hit);
    SoundManager::S()->PlaySound(SoundType::PlayerLand);
    fireForASecond();
    resetCameraAnchor();
    if (body) body->set_localEulerAngles(Vector3::zero());
    if (cameraCtl) {
      cameraCtl->SetIdle();
      cameraCtl->ShakeOnce2();
    }
    inFlip = false;
    tempJumpGravity = jumpGravity;
  }
}

// --- the end of the race ---

void PlayerSystem::landOnScoreBoard() {
  SoundManager::S()->DoBuzz(BuzzType::Win);
  SoundManager::S()->PlaySound(SoundType::PlayerLand);
  lrSpeed = 20.f;
  if (cameraCtl) {
    cameraCtl->SetFinish();
    cameraCtl->ShakeOnce2();
  }
  // After the finish land() is no longer called, so the board has to end the jump itself.
  inJump = false;
  tempJumpGravity = jumpGravity;
  if (cameraCtl) cameraCtl->OpenWeather(false);
  if (ainm) ainm->SetBool("Standup", true);
  // HasWon() also needs startMove to be false, so for a moving racer it turns true only when
  // chooseMultiplier() runs, 1.6 s after the contact. The win panel follows 0.6 s later, when the
  // multiplier has already been chosen.
  getScoreBoard = true;
  hr::Ref<PlayerSystem> self(this);
  Timer::S()->DelayCall(
      1.6f,
      [self] {
        if (self) self->chooseMultiplier();
      },
      gameObject());
  Timer::S()->DelayCall(
      2.2f,
      [self] {
        if (!self) return;
        SoundManager::S()->PlaySound(SoundType::PlayerFinish);
        if (self->cameraCtl) self->cameraCtl->SetScore();
        UIManager::S()->Change2WinPanel();
      },
      gameObject());
}

// The racer is stopped before the list is tested, so it comes to rest even when it touches no
// score volume. In that case, or if the drawn entry is null, the multiplier keeps its earlier
// value.
void PlayerSystem::chooseMultiplier() {
  startMove = false;
  if (scoreList.empty()) return;
  int i = hr::Random::Range(0, static_cast<int>(scoreList.size()));
  if (Score* s = scoreList[static_cast<size_t>(i)]) UIManager::S()->curLevelWinMoneyMulti = s->score;
}

void PlayerSystem::DoDie() {
  // Death happens once: a second pass would throw the parts again and schedule another lose panel.
  // The flag is set before the rig is changed, so contacts that follow are dropped by TriggerEnter
  // and TriggerExit.
  if (isDie) return;
  SoundManager* sound = SoundManager::S();
  sound->DoBuzz(BuzzType::Die);
  sound->PlaySound(SoundType::PlayerDie);
  sound->PlayRollSound(0.f, SoundType::PlayerRollRoad);
  isDie = true;
  // The race is over: a batch spawned now would never be met, and while the lose panel
  // waits they would pile up ahead, every 2 s.
  EnemySpawner::S()->canSpawn = false;
  PlayAccFx(false);
  PlayFireFx(false);
  PlayMountFx(0, false);
  PlayMountFx(1, false);
  if (cameraCtl) {
    if (cameraCtl->blur) cameraCtl->blur->blurScale = 0.f;
    cameraCtl->OpenWeather(false);
    cameraCtl->SetDie();
  }
  // An enabled animator would go on posing the parts that physics is about to move.
  if (ainm) ainm->set_enabled(false);
  if (cc) cc->set_enabled(false);

  // The body's rig flies apart; "Dummy" parts stay as they are.
  if (body) {
    Vector3 centre = explosionPos ? explosionPos->position() : body->position();
    for (hr::Rigidbody* rb : body->gameObject()->GetComponentsInChildren<hr::Rigidbody>()) {
      if (rb->gameObject()->name().find("Dummy") != std::string::npos) continue;
      // A kinematic body ignores forces, so this must come before the explosion force. The
      // collider is made solid so that the part can hit the ground and not pass through it.
      rb->set_isKinematic(false);
      if (hr::Collider* c = rb->GetComponent<hr::Collider>()) c->set_isTrigger(false);
      // Drawn in this order: strength, radius, upward modifier.
      float force = static_cast<float>(hr::Random::Range(1000, 2000));
      float radius = static_cast<float>(hr::Random::Range(10, 40));
      float up = hr::Random::Range(0.1f, 0.15f);
      rb->AddExplosionForce(force, centre, radius, up);
    }
  }

  // The callback uses nothing of the racer, so it needs no reference to test.
  Timer::S()->DelayCall(2.f, [] { UIManager::S()->Change2FailPanel(); }, gameObject());
}
