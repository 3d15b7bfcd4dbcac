#pragma once
#include "engine/core/Component.h"

class PlayerSystem;

// Relay on one hand's trigger: only snow slopes matter to a hand, for its own snow spray.
class PlayerHandCollider : public hr::Behaviour {
  HR_COMPONENT(PlayerHandCollider)

 public:
  hr::Ref<PlayerSystem> player;
  int id = 0;  // index into the racer's snowFx
  void OnTriggerEnter(hr::Collider& other) override;
  void OnTriggerExit(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
