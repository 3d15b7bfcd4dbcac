#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

namespace hr {
class Text;
}

// The ready screen's words about the controls, for the device the player used last: a tap
// and a drag on a touch screen or with the mouse, the keys on a keyboard, the buttons on a
// gamepad; before any press, the finger's words and the keys unless there are none. Runs
// only while the ready screen shows.
class ControlsHint : public hr::Behaviour {
  HR_COMPONENT(ControlsHint)

 public:
  hr::Ref<hr::Text> startText;     // how to start ("TAP TO START")
  hr::Ref<hr::Text> controlsText;  // how to steer, speed up and pause

  struct Words {
    std::string start, controls;
  };
  // `keyboard`: whether the machine may have keys (Input::hasKeyboard).
  static Words For(hr::InputDevice device, bool keyboard = true);

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
