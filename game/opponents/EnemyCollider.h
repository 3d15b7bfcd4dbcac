#pragma once
#include "engine/core/Component.h"

class Enemy;

// Relay on an opponent's trigger volume: hands every contact to its opponent.
class EnemyCollider : public hr::Behaviour {
  HR_COMPONENT(EnemyCollider)

 public:
  hr::Ref<Enemy> enemy;
  void OnTriggerEnter(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
