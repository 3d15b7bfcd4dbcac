#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A small line along the bottom of the screen while the money and settings cannot be
// stored (the preferences file cannot be written): the player sees that what they earn is
// not kept yet. Sits on an object that stays active; the line is its `panel`.
class SaveNotice : public hr::Behaviour {
  HR_COMPONENT(SaveNotice)

 public:
  hr::Ref<hr::Transform> panel;

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
