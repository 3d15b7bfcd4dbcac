/*
 * Checks that the ready screen's words match the device in use. Pointer events are pushed into the
 * engine's input and take effect in the next frame, after which the two texts are read. The second
 * test starts without a keyboard and also checks the pause overlay's words, which depend on the
 * same keyboard flag.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ControlsHint.h"
#include "game/ui/PauseOverlay.h"

namespace {

// Builds a press by default; the other kinds are for events that must not count as one. The id is
// 0 throughout, so a press has to be lifted before the next.
hr::PointerEvent press(hr::InputDevice d, bool touch = true, hr::PointerEvent::Kind k = hr::PointerEvent::Down) {
  hr::PointerEvent e;
  e.kind = k;
  e.touch = touch;
  e.id = 0;
  e.device = d;
  return e;
}

// The ready screen names the controls of whatever pressed last; moving a pointer is no press.
TEST(ControlsHint, WordsFollowTheDeviceThatPressedLast) {
  hr::Engine engine;
  hr::GameObject* go = hr::GameObject::Create("ReadyPanel");
  auto* hint = go->AddComponent<ControlsHint>();
  hint->startText = hr::GameObject::Create("Hint")->AddComponent<hr::Text>();
  hint->controlsText = hr::GameObject::Create("HintSub")->AddComponent<hr::Text>();
  auto frame = [&] { engine.frame(1.0 / 60.0); };

  frame();
  EXPECT_EQ(hint->startText->text, "TAP TO START");
  EXPECT_NE(hint->controlsText->text.find("drag to steer"), std::string::npos);
  EXPECT_NE(hint->controlsText->text.find("keys"), std::string::npos) << "nothing pressed yet: the keys too";

  // The start text is compared whole, while controls is a part that must occur in the longer line.
  struct Step {
    hr::PointerEvent event;
    const char* start;
    const char* controls;
  };
  // The rows build on each other. A mouse move and a gamepad release after the key press must
  // leave the keyboard's words in place.
  const Step steps[] = {
      {press(hr::InputDevice::Keyboard), "PRESS \u2191 TO START", "Esc pause"},
      {press(hr::InputDevice::Mouse, false, hr::PointerEvent::Move), "PRESS \u2191 TO START", "Esc pause"},
      {press(hr::InputDevice::Gamepad, true, hr::PointerEvent::Up), "PRESS \u2191 TO START", "Esc pause"},
      {press(hr::InputDevice::Gamepad), "PRESS A TO START", "Start pauses"},
      {press(hr::InputDevice::Mouse, false), "TAP TO START", "hold to speed up"},
  };
  for (const Step& s : steps) {
    engine.input().push(s.event);
    frame();
    if (s.event.kind == hr::PointerEvent::Down) {  // lift it again for the next press
      hr::PointerEvent up = s.event;
      up.kind = hr::PointerEvent::Up;
      engine.input().push(up);
      frame();
    }
    EXPECT_EQ(hint->startText->text, s.start);
    EXPECT_NE(hint->controlsText->text.find(s.controls), std::string::npos) << hint->controlsText->text;
  }
}

// A touch screen alone (a phone's browser) hears of taps only, on the ready screen and under
// the pause, until a key is pressed after all.
TEST(ControlsHint, ATouchScreenAloneNamesNoKeys) {
  hr::Engine engine;
  engine.input().setHasKeyboard(false);
  auto* hint = hr::GameObject::Create("ReadyPanel")->AddComponent<ControlsHint>();
  hint->startText = hr::GameObject::Create("Hint")->AddComponent<hr::Text>();
  hint->controlsText = hr::GameObject::Create("HintSub")->AddComponent<hr::Text>();
  // Asks for the keyboard flag at each call, so the same lambda gives the new words after the key
  // press.
  auto resume = [&] { return PauseOverlay::ResumeWords(hr::PauseCause::FocusLost, engine.input().hasKeyboard()); };
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(hint->startText->text, "TAP TO START");
  EXPECT_EQ(hint->controlsText->text.find("keys"), std::string::npos) << hint->controlsText->text;
  EXPECT_EQ(resume(), "tap to resume");

  // The key event itself turns the flag on; nothing else in the test sets it again.
  engine.input().push(press(hr::InputDevice::Keyboard));
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(engine.input().hasKeyboard());
  EXPECT_EQ(resume(), "tap or press Esc to resume");
}

}  // namespace
