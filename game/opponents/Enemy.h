#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Vector3.h"
#include "framework/events/OnEvent.h"
#include "game/player/BandSpin.h"
#include "game/opponents/EnemyType.h"

namespace hr {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
}  // namespace hr

// A computer-controlled racer. Every physics step it computes one velocity, `desDir`, from
// the waypoints (or the guide points of a jump track) and moves its character controller by
// it; every frame it tells the spawner whether it is in front of the player and re-draws its
// target speed now and then. It never steers sideways of its own: its line across the road
// is the one it starts on. Contacts reach it through the `EnemyCollider` on its trigger.
class Enemy : public hr::Behaviour, public RollingRacer {
  HR_COMPONENT(Enemy)

 public:
  int id = -1;
  EnemyType enemyType = EnemyType::None;
  std::vector<hr::Ref<hr::Renderer>> renders;
  hr::Ref<hr::Transform> typeFlag;
  hr::Ref<hr::Transform> head;
  hr::Ref<hr::Transform> body;
  hr::Ref<hr::CharacterController> cc;
  hr::Ref<hr::Animator> anim;
  hr::Ref<hr::AudioSource> au;
  std::vector<std::shared_ptr<hr::AudioClip>> dieClips;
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
  int jumpFallSpeed = 50;
  std::deque<hr::Ref<hr::Transform>> jumpTrackTrans;
  bool getJump = false;
  bool inJump = false;
  int curWayIndex = -1;
  float changeDirInterval = 2.f;
  float changeDirTimer = 3.f;
  bool isDie = false;
  float dieRoty = 0.f;
  float dieRotz = 0.f;
  int maxRandSpeed = 80;
  bool isStopSpawn = false;
  float curTrunValue = 0.f;
  bool getScoreBoard = false;
  bool isFinish = false;
  float dieTimer = 6.f;
  hr::Ref<hr::Transform> rayPoint;
  hr::Ref<hr::Transform> exploPoint;

  void SetType(EnemyType type);
  void UpdateEnemyTypeShow();
  void EventStartMove(int key, const Korvane::Game::EventParams& param);
  void EventStopSpawnEnemy(int key, const Korvane::Game::EventParams& param);
  void StartMove(bool isStart);
  void SetDir(hr::Vector2 dir);
  void TriggerEnter(hr::Collider& other);
  void BeHit(bool dieSelf);
  void PlayDieSound();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  bool OnMessage(const std::string& method, const std::any& value) override;
  void visit(hr::FieldVisitor& v) override;
  bool rolling() const override { return startMove; }
  float rollSpeed() const override { return moveSpeed; }

 private:
  // The player lies behind it as it faces: picks the speed ceiling and decides knock-outs.
  bool IsFrontPlayer() const;
  // Its world z is past the player's: counts toward the player's rank.
  bool IsWorldFrontPlayer() const;
  int waypointCount() const;
  void redrawSpeed(float dt);
  void flyJumpTrack(float dt);
  void followWaypoints(float dt);
  void steer(const hr::Transform& w, float dt);
  void land();
  void touchPlayer(hr::Collider& other);
  void startLandingSlowDown();
};
