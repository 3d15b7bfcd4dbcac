#include "game/track/Score.h"

#include <string>

void Score::Start() {
  // The board's label ("x" and the multiplier) is written once the 3D text label lands.
}

void Score::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("score", score);
}
