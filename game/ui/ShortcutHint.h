#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}

// Names the key or the gamepad button that presses a button, under it, for the device the
// player used last; nothing on a touch screen or with the mouse, where the finger does.
class ShortcutHint : public hr::Behaviour {
  HR_COMPONENT(ShortcutHint)

 public:
  hr::Ref<hr::Text> text;
  std::string key;  // as printed: "T"
  std::string pad;  // "Y"

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
