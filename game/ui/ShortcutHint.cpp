/*
 * Rebuilds the hint each frame from the input device in use, so a switch of device shows at once.
 * A key named T gives "press T"; an empty name gives an empty text.
 */
#include "game/ui/ShortcutHint.h"

#include "engine/core/Input.h"
#include "engine/ui/Text.h"

void ShortcutHint::Update() {
  if (!text) return;
  std::string words;
  switch (hr::Input::device()) {
    case hr::InputDevice::Keyboard:
      words = key.empty() ? "" : "press " + key;
      break;
    case hr::InputDevice::Gamepad:
      words = pad.empty() ? "" : "press " + pad;
      break;
    default:
      break;
  }
  if (text->text != words) text->text = words;
}

void ShortcutHint::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("text", text);
  v("key", key);
  v("pad", pad);
}
