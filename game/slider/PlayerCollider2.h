#pragma once
#include "engine/core/Component.h"

class PlayerCtl;

// Relay on the tube racer's body trigger: hands every enter and leave to the racer.
class PlayerCollider2 : public hr::Behaviour {
  HR_COMPONENT(PlayerCollider2)

 public:
  hr::Ref<PlayerCtl> player;
  void OnTriggerEnter(hr::Collider& other) override;
  void OnTriggerExit(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
