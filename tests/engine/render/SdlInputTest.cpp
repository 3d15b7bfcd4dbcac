#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/SdlInput.h"

namespace {

using hr::PointerEvent;
using hr::SdlInput;

SDL_Event key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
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

TEST(SdlInput, MouseAndTouchArriveInBottomLeftPixels) {
  SdlInput in(540, 960);
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 10;
  m.button.y = 0;  // top row
  in.handle(m);
  SDL_Event synth = m;
  synth.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch: ignored
  in.handle(synth);

  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 987654321;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.75f;
  in.handle(f);
  f.type = SDL_FINGERUP;
  in.handle(f);
  SDL_Event second = f;
  second.type = SDL_FINGERDOWN;
  second.tfinger.fingerId = 42;
  in.handle(second);

  std::vector<PointerEvent> out;
  in.poll(0.0, out);
  ASSERT_EQ(out.size(), 4u);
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
