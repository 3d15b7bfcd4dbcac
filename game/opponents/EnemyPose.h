#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Animator;
}
class Enemy;

// Poses an opponent from its animator's parameters, once per frame while the animator is
// enabled: the ball leans into "Turn", the hands tuck back under "Accelerate" and wave under
// "Standup" (its band spins with BandSpin, as the player's does). A knock-out disables the animator and so
// freezes the pose for the rag-doll.
class EnemyPose : public hr::Behaviour {
  HR_COMPONENT(EnemyPose)

 public:
  hr::Ref<hr::Animator> anim;
  hr::Ref<Enemy> enemy;
  hr::Ref<hr::Transform> ball;  // leans
  hr::Ref<hr::Transform> handL;
  hr::Ref<hr::Transform> handR;
  float maxLean = 18.f;  // degrees at a full turn value

  void Start() override;
  void LateUpdate() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  hr::Vector3 handRestL_, handRestR_;
  float wave_ = 0.f;
};
