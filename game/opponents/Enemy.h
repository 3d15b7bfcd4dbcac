#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Vector3.h"
#include "framework/OnEvent.h"
#include "game/opponents/EnemyType.h"

namespace hr {
class Animator;
class AudioSource;
class CharacterController;
class Collider;
}  // namespace hr

// A computer-controlled racer. This holds its data, its event-bus handlers, its
// front-of-player report, its knock-out and its knock-out sound; the waypoint movement and
// the rest of its contacts are still to come and leave it standing where the scene put it.
class Enemy : public hr::Behaviour {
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
  void OnDestroy() override;
  bool OnMessage(const std::string& method, const std::any& value) override;
  void visit(hr::FieldVisitor& v) override;

 private:
  bool IsWorldFrontPlayer() const;
};
