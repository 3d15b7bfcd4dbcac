#pragma once
#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "framework/singleton/TMonoSingleton.h"
#include "game/player/BandSpin.h"
#include "game/player/SpeedType.h"

namespace hr {
class Animator;
class CharacterController;
class Collider;
class ParticleSystem;
}  // namespace hr
class CameraCtl;
class Score;

// The player's racer. Every physics step it computes one velocity, `desDir`, from the
// waypoints, the finger and its flags, and moves its character controller by it; contacts
// reach it through the relays on its colliders and only set flags and values that the step
// and the per-frame logic read. The engine's physics never moves it directly.
class PlayerSystem : public Korvane::Game::TMonoSingleton<PlayerSystem>, public RollingRacer {
  HR_COMPONENT(PlayerSystem)

 public:
  std::vector<hr::Ref<hr::Renderer>> allRenders;
  hr::AnimationCurve curve;  // turn-rate weight by heading error in degrees
  hr::Ref<hr::Transform> body;
  hr::Ref<CameraCtl> cameraCtl;
  hr::Ref<hr::Animator> ainm;
  hr::Ref<hr::CharacterController> cc;
  std::vector<hr::Ref<hr::ParticleSystem>> snowFx;  // one per hand id
  std::vector<hr::Ref<hr::ParticleSystem>> fireFx;
  std::vector<hr::Ref<hr::ParticleSystem>> accFx;
  float moveSpeed = 3.f;
  float maxMoveSpeed = 3.f;
  float rotateSpeed = 3.f;
  float lrSpeed = 1.f;
  hr::Vector3 moveDir;
  hr::Vector3 desDir;
  bool startMove = false;
  float gravity = 2.f;
  float jumpGravity = -40.f;
  float tempJumpGravity = -40.f;

 private:
  int jumpFallSpeed = 50;
  std::deque<hr::Ref<hr::Transform>> jumpTrackTrans;

 public:
  SpeedType speedType = SpeedType::FAST;

 private:
  float accTimer = 2.f;

 public:
  bool getJump = false;
  bool inJump = false;
  hr::Ref<hr::Transform> wayPoint;
  int curWayIndex = 0;
  bool inAccelerate = false;
  float accelerateTimer = 2.f;
  float accelerateInterval = 2.f;
  float maxCameraLROffsetValue = 0.5f;
  float maxCameraLRRotateValue = 20.f;
  bool getInJumpArea = false;

 private:
  float curTrunValue = 0.f;
  bool inCar = false;
  bool getScoreBoard = false;
  bool isFinish = false;

 public:
  int curRank = -1;

 private:
  bool inSnow = false;
  bool keepTouching = false;
  bool isDie = false;

 public:
  hr::Ref<hr::Transform> explosionPos;
  hr::Ref<hr::GameObject> huangguan;  // the leader's crown
  hr::Ref<hr::Transform> rayPoint;
  bool inFlip = false;
  std::vector<hr::Ref<Score>> scoreList;

  // --- race ---
  void StartMove();
  void SetSpeedType(SpeedType type);
  void SetDir(hr::Vector2 dir);
  void UpdateCamera(hr::Vector2 dir);  // kept for the scene; does nothing
  void PlayAccFx(bool flag);
  void PlayFireFx(bool flag);
  void PlayMountFx(int id, bool flag);

  // --- contacts, from the relays on the racer's colliders ---
  void TriggerEnter(hr::Collider& other);
  void TriggerExit(hr::Collider& other);
  void TriggerSnow(int id, bool flag);
  void DoDie();

  // --- engine hooks ---
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  bool OnMessage(const std::string& method, const std::any& value) override;
  void visit(hr::FieldVisitor& v) override;
  bool rolling() const override { return startMove; }
  float rollSpeed() const override { return moveSpeed; }

  // Read-only views of the private state, for the trace, the bot finger and tests.
  bool IsDie() const { return isDie; }
  bool IsFinish() const { return isFinish; }
  bool GetScoreBoard() const { return getScoreBoard; }
  // The race is won: the racer has come to rest on a score board. A knocked-out racer has
  // lost, whatever it lies on.
  bool HasWon() const { return !isDie && getScoreBoard && !startMove; }
  bool InCar() const { return inCar; }
  bool InSnow() const { return inSnow; }
  bool KeepTouching() const { return keepTouching; }
  float AccTimer() const { return accTimer; }
  float CurTrunValue() const { return curTrunValue; }
  int JumpFallSpeed() const { return jumpFallSpeed; }
  const std::deque<hr::Ref<hr::Transform>>& JumpTrackTrans() const { return jumpTrackTrans; }

 private:
  void DoRotate() {}
  void DoShakeHand() {}
  float speedFraction() const;
  void followWaypoints(float dt);
  void lean(float v, bool steering, float dt);
  void alignToGround();
  void flyJumpTrack(float dt);
  void arc(float dt);
  void flip(float dt);
  void land();
  void enterJumpTrack(hr::Collider& other);
  void enterArc(hr::Collider& other);
  void enterFlip(hr::Collider& other);
  void enterCar();
  void hitEnemy(hr::Collider& other);
  void speedBoost(hr::Collider& other);
  void landOnScoreBoard();
  void chooseMultiplier();
  void setRim(float v);
  void playEffects(std::vector<hr::Ref<hr::ParticleSystem>>& fx, bool flag);
};
