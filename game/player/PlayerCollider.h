#pragma once
#include "engine/core/Component.h"

class PlayerSystem;

// Relay on the racer's body trigger: hands every enter and leave to the racer's dispatchers.
class PlayerCollider : public hr::Behaviour {
  HR_COMPONENT(PlayerCollider)

 public:
  hr::Ref<PlayerSystem> player;
  void OnTriggerEnter(hr::Collider& other) override;
  void OnTriggerExit(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
