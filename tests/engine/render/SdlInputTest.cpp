#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/detail/SdlInput.h"

namespace {

using hr::PointerEvent;
using hr::SdlInput;

SDL_Event key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  return e;
}

SDL_Event mouseDown(int x, int yFromTop) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = yFromTop;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float yFromTop) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = yFromTop;
  return e;
}

std::vector<PointerEvent> step(SdlInput& in, float dt) {
  std::vector<PointerEvent> out;
  in.stepFinger(dt, out);
  return out;
}

TEST(SdlInput, KeysDriveOneVirtualFingerDownDragAndUp) {
  SdlInput in(540, 960);
  in.handle(key(SDLK_SPACE, true));
  auto ev = step(in, 0.016f);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, PointerEvent::Down);
  EXPECT_TRUE(ev[0].touch);
  EXPECT_FLOAT_EQ(ev[0].position.x, 270.f);
  EXPECT_FLOAT_EQ(ev[0].position.y, 160.f) << "centre of the lower third";

  in.handle(key(SDLK_RIGHT, true));
  for (int i = 0; i < 5; ++i) step(in, 0.02f);  // 0.1 s at the drag speed
  EXPECT_NEAR(in.virtualFinger().x, 270.f + SdlInput::kDragSpeed * 0.1f, 1.f);
  for (int i = 0; i < 100; ++i) step(in, 0.02f);
  float farRight = in.virtualFinger().x;
  EXPECT_GT(farRight, 300.f);
  EXPECT_LT(farRight, 400.f) << "the drag stops a stick's width out";

  // Letting go of the arrow brings the finger back to rest just above where it went down,
  // which the on-screen stick reads as straight on.
  in.handle(key(SDLK_RIGHT, false));
  for (int i = 0; i < 100; ++i) step(in, 0.02f);
  EXPECT_NEAR(in.virtualFinger().x, 270.f, 1e-3f);
  EXPECT_GT(in.virtualFinger().y, 160.f);
  EXPECT_TRUE(step(in, 0.02f).empty()) << "a resting finger sends nothing";

  in.handle(key(SDLK_SPACE, false));
  ev = step(in, 0.016f);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].kind, PointerEvent::Up);
  EXPECT_TRUE(step(in, 0.016f).empty());
}

SDL_Event stickX(float v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = static_cast<Sint16>(v * 32767.f);
  return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// Steering alone is a finger on the screen, as on the phone: each steering control puts the
// finger down by itself and drags it its way, and letting go lifts it.
TEST(SdlInput, SteeringAlonePutsTheFingerDownAndDragsIt) {
  struct Case {
    const char* name;
    SDL_Event press, release;
    float side;  // +1 right, -1 left
    hr::InputDevice device;
  };
  const Case cases[] = {
      {"right arrow", key(SDLK_RIGHT, true), key(SDLK_RIGHT, false), 1.f, hr::InputDevice::Keyboard},
      {"left arrow", key(SDLK_LEFT, true), key(SDLK_LEFT, false), -1.f, hr::InputDevice::Keyboard},
      {"A", key(SDLK_a, true), key(SDLK_a, false), -1.f, hr::InputDevice::Keyboard},
      {"D", key(SDLK_d, true), key(SDLK_d, false), 1.f, hr::InputDevice::Keyboard},
      {"stick right", stickX(0.9f), stickX(0.f), 1.f, hr::InputDevice::Gamepad},
      {"stick left", stickX(-1.f), stickX(0.05f), -1.f, hr::InputDevice::Gamepad},
      {"d-pad left", padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
       padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), -1.f, hr::InputDevice::Gamepad},
  };
  for (const Case& c : cases) {
    SdlInput in(540, 960);
    in.handle(c.press);
    auto ev = step(in, 0.016f);
    ASSERT_EQ(ev.size(), 1u) << c.name;
    EXPECT_EQ(ev[0].kind, PointerEvent::Down) << c.name;
    EXPECT_EQ(ev[0].device, c.device) << c.name;
    for (int i = 0; i < 20; ++i) step(in, 0.02f);
    EXPECT_GT(c.side * (in.virtualFinger().x - 270.f), 50.f) << c.name;
    in.handle(c.release);
    ev = step(in, 0.016f);
    ASSERT_EQ(ev.size(), 1u) << c.name;
    EXPECT_EQ(ev[0].kind, PointerEvent::Up) << c.name;
    EXPECT_FALSE(in.virtualFinger().down) << c.name;
  }
}

TEST(SdlInput, AControlStaysHeldWhileAnyOfItsKeysIs) {
  SdlInput in(540, 960);
  in.handle(key(SDLK_SPACE, true));
  in.handle(key(SDLK_UP, true));
  in.handle(key(SDLK_UP, false));
  EXPECT_TRUE(in.keyHold) << "Space is still down";
  in.handle(key(SDLK_RIGHT, true));
  in.handle(key(SDLK_d, true));
  in.handle(key(SDLK_RIGHT, false));
  EXPECT_TRUE(in.keyRight) << "D is still down";
  in.handle(key(SDLK_SPACE, false));
  in.handle(key(SDLK_d, false));
  EXPECT_FALSE(in.fingerHeld());
  SDL_Event repeat = key(SDLK_LEFT, true);
  repeat.key.repeat = 1;  // a held key's repeats press nothing new
  in.handle(repeat);
  EXPECT_FALSE(in.fingerHeld());
}

TEST(SdlInput, GamepadHoldsWithTriggerOrAAndSteersWithTheStick) {
  SdlInput in(540, 960);
  in.padTrigger = 0.8f;
  step(in, 0.016f);
  EXPECT_TRUE(in.virtualFinger().down);
  in.padAxis = -1.f;
  for (int i = 0; i < 100; ++i) step(in, 0.02f);
  EXPECT_LT(in.virtualFinger().x, 240.f);
  in.padTrigger = 0.f;
  step(in, 0.016f);
  EXPECT_TRUE(in.virtualFinger().down) << "the stick alone holds the finger";
  in.padAxis = 0.f;
  step(in, 0.016f);
  EXPECT_FALSE(in.virtualFinger().down);

  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  in.handle(a);
  EXPECT_TRUE(in.padHold);
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  stick.caxis.value = 3000;  // inside the dead zone
  in.handle(stick);
  EXPECT_EQ(in.padAxis, 0.f);
}

// A pause lifts whatever the game saw held, drops presses on the glass until it ends, and
// still follows the keys, so a key held on resuming puts the finger down again.
TEST(SdlInput, APauseLiftsEveryHeldPointerAndDropsPressesTillItEnds) {
  SdlInput in(540, 960);
  SDL_Event m = mouseDown(100, 860);
  in.handle(m);
  in.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  in.keyHold = true;
  std::vector<PointerEvent> out;
  in.poll(0.0, out);
  in.poll(0.0, out);  // the virtual finger goes down on the poll after its key
  ASSERT_TRUE(in.virtualFinger().down);

  in.suspend();
  in.handle(m);  // a press while paused
  SDL_Event fm = finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f);
  in.handle(fm);
  in.handle(key(SDLK_SPACE, false));  // keys are still followed
  in.handle(key(SDLK_RIGHT, true));
  in.resume();
  out.clear();
  in.poll(0.0, out);
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i].kind, PointerEvent::Up);
  EXPECT_FALSE(out[0].touch);
  EXPECT_EQ(out[0].id, 0);
  EXPECT_FLOAT_EQ(out[0].position.x, 100.f);
  EXPECT_TRUE(out[1].touch);
  EXPECT_FLOAT_EQ(out[1].position.x, 270.f) << "lifted where it was";
  EXPECT_EQ(out[2].id, SdlInput::kVirtualFingerId);
  // The right arrow, held on resuming, puts it down again (the game sees that a frame on).
  EXPECT_EQ(out[3].kind, PointerEvent::Down);
  EXPECT_EQ(out[3].id, SdlInput::kVirtualFingerId);
  out.clear();
  in.handle(fm);
  in.poll(0.0, out);
  for (const PointerEvent& e : out) EXPECT_EQ(e.id, SdlInput::kVirtualFingerId) << "the finger held through the pause is forgotten";
}

TEST(SdlInput, MouseAndTouchArriveInBottomLeftPixels) {
  SdlInput in(540, 960);
  SDL_Event m = mouseDown(10, 0);  // top row
  in.handle(m);
  SDL_Event synth = m;
  synth.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
  in.handle(synth);

  in.handle(finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.75f));
  in.handle(finger(SDL_FINGERUP, 987654321, 0.25f, 0.75f));
  in.handle(finger(SDL_FINGERDOWN, 42, 0.25f, 0.75f));

  std::vector<PointerEvent> out;
  in.poll(0.0, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].device, hr::InputDevice::Mouse);
  EXPECT_EQ(out[1].device, hr::InputDevice::Touch);
  EXPECT_FALSE(out[0].touch);
  EXPECT_EQ(out[0].id, 0);
  EXPECT_FLOAT_EQ(out[0].position.y, 959.f);
  EXPECT_TRUE(out[1].touch);
  EXPECT_EQ(out[1].id, 0) << "SDL's finger ids become small ones";
  EXPECT_FLOAT_EQ(out[1].position.x, 135.f);
  EXPECT_FLOAT_EQ(out[1].position.y, 240.f);
  EXPECT_EQ(out[2].kind, PointerEvent::Up);
  EXPECT_EQ(out[3].id, 0) << "a lifted finger's id is free again";
}

}  // namespace

// The player's own keys and pad button: each does its action alone, beside the usual keys,
// and the pad's chosen button replaces A.
TEST(SdlInput, ThePlayersKeysDriveTheFingerAndTheChosenPadButtonReplacesA) {
  SdlInput in(540, 960);
  hr::KeyBindings keys{"J", "L", "K", "x"};
  in.bindings = &keys;
  in.handle(key(SDLK_k, true));
  auto ev = step(in, 0.016f);
  ASSERT_EQ(ev.size(), 1u) << "K holds the finger down";
  EXPECT_EQ(ev[0].kind, PointerEvent::Down);
  in.handle(key(SDLK_j, true));
  for (int i = 0; i < 5; ++i) step(in, 0.02f);
  EXPECT_LT(in.virtualFinger().x, 270.f - 20.f) << "J steers left";
  in.handle(key(SDLK_j, false));
  in.handle(key(SDLK_k, false));
  for (int i = 0; i < 100; ++i) step(in, 0.02f);
  EXPECT_FALSE(in.fingerHeld());

  // A key chosen for one action does only that one: D, bound to speed, no longer steers right.
  hr::KeyBindings moved{"", "", "D", ""};
  in.bindings = &moved;
  in.handle(key(SDLK_d, true));
  for (int i = 0; i < 20; ++i) step(in, 0.02f);
  EXPECT_NEAR(in.virtualFinger().x, 270.f, 1e-3f);
  in.handle(key(SDLK_d, false));
  for (int i = 0; i < 100; ++i) step(in, 0.02f);

  in.bindings = &keys;
  in.handle(padButton(SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_FALSE(in.fingerHeld()) << "A no longer holds once X is chosen";
  in.handle(padButton(SDL_CONTROLLER_BUTTON_A, false));
  in.handle(padButton(SDL_CONTROLLER_BUTTON_X, true));
  EXPECT_TRUE(in.fingerHeld());
  in.handle(padButton(SDL_CONTROLLER_BUTTON_X, false));
  EXPECT_FALSE(in.fingerHeld());
}
