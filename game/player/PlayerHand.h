#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Makes a hand tremble around its rest position for a while, then puts it back exactly.
class PlayerHand : public hr::Behaviour {
  HR_COMPONENT(PlayerHand)

 public:
  hr::Vector3 initPos;
  float shakeTimer = 0.f;
  bool shake = false;
  hr::Vector3 deltaPos;

  void Init();
  void DoShakeHand(float t);
  void Start() override { Init(); }
  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
