#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

// On each waypoint of a chain named prefix + "_" + number: while the game is not playing,
// draws a line to the next one (number + 1, a sibling) when `show` is on, and hands `show`
// on to it, so switching the first one on shows the whole chain.
class DrawLineToNext : public hr::Behaviour {
  HR_COMPONENT(DrawLineToNext)
 public:
  bool show = false;

  void OnDrawGizmos() override;
  hr::Color lineColor() const { return color; }

  void visit(hr::FieldVisitor& v) override;

 private:
  hr::Color color = hr::Color(0, 1, 1, 1);  // taken from the object's material at every draw
};
