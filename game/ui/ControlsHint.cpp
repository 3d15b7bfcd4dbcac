/*
 * Picks a pair of lines, how to start and how to drive, for the input device last used and puts
 * them into two texts. Update asks again each frame, so a change of device changes the words.
 */
#include "game/ui/ControlsHint.h"

#include "engine/ui/Text.h"

ControlsHint::Words ControlsHint::For(hr::InputDevice device, bool keyboard) {
  switch (device) {
    case hr::InputDevice::Keyboard:
      return {"PRESS \u2191 TO START", "\u2190 \u2192 steer \u00b7 \u2191 or Space speed up \u00b7 Esc pause"};
    case hr::InputDevice::Gamepad:
      return {"PRESS A TO START", "stick steers \u00b7 A speeds up \u00b7 Start pauses"};
    case hr::InputDevice::Touch:
    case hr::InputDevice::Mouse:
      return {"TAP TO START", "drag to steer \u00b7 hold to speed up"};
    // Breaks out instead of returning, so a device value not listed here also gets the words below
    // the switch.
    case hr::InputDevice::Unknown:
      break;
  }
  // Nothing pressed yet on this machine: the finger's words, and the keys where there may be some.
  if (!keyboard) return For(hr::InputDevice::Touch);
  return {"TAP TO START", "drag to steer \u00b7 hold to speed up\nor \u2190 \u2192 and \u2191 on the keys"};
}

void ControlsHint::Update() {
  Words w = For(hr::Input::device(), hr::Input::hasKeyboard());
  // Either text may be left unset, and one that already has the right words is not written again.
  if (startText && startText->text != w.start) startText->text = w.start;
  if (controlsText && controlsText->text != w.controls) controlsText->text = w.controls;
}

void ControlsHint::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("startText", startText);
  v("controlsText", controlsText);
}
