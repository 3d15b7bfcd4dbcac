#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hr {

// Draws the graphic on the same object four more times behind itself, shifted by
// ±effectDistance in effectColor: an outline for texts (works on images too).
class Outline : public Behaviour {
  HR_COMPONENT(Outline)

 public:
  bool executeInEditMode() const override { return true; }
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1.f, -1.f};  // in canvas units
  bool useGraphicAlpha = true;        // multiply by the graphic's own alpha

  void visit(FieldVisitor& v) override {
    Behaviour::visit(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
    v("useGraphicAlpha", useGraphicAlpha);
  }
};

}  // namespace hr
