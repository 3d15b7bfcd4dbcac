#pragma once
#include "engine/core/Component.h"

// One numbered board of the run-out after the finish; labels itself "x<score>".
class Score : public hr::Behaviour {
  HR_COMPONENT(Score)
 public:
  int score = 0;  // reward multiplier of this board

  void Start() override;
  void visit(hr::FieldVisitor& v) override;
};
