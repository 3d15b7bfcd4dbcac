#pragma once
#include "engine/core/GameObject.h"

// A volume along the track that switches on an effect and the camera's weather each time the
// player's racer enters it.
class TriggerFx : public hr::Behaviour {
  HR_COMPONENT(TriggerFx)
 public:
  hr::Ref<hr::GameObject> fx;

  void OnTriggerEnter(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
