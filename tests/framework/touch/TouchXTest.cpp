/*
 * Feeds pointer events to an engine and checks how the static TouchX queries report the start,
 * hold, end and position of a press, and which object it landed on. The queries answer for the
 * frame just run, so an event is pushed first, a frame follows, and only then come the checks. The
 * flag of GetTouchBegan decides who may take the press: with false an interface element can be the
 * target, with true the interface is passed over and the world is searched. The same rules are
 * expected of touch and mouse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/touch/TouchX.h"

using Korvane::Game::TouchX;

namespace {

// Logged as a warning ahead of each element's name, so two stacked elements produce it twice. The
// comparison is exact, so this literal must stay identical to the logged text.
const std::string kUiText = "触摸点下有如下UI";

// A 540 x 960 screen; a camera at z = -10 looking down +Z; a wall straight ahead; two
// stacked 100 x 100 interface images in the screen's centre ("Front" drawn over "Back").
class TouchXTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hr::GameObject* camGo = engine.createObject("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->AddComponent<hr::Camera>();
    camGo->transform()->set_position({0, 0, -10});

    wall = engine.createObject("Wall");
    // The wall is 20 units ahead of the camera, on the line through the screen's centre. A press
    // at the corner passes beside it and meets nothing.
    wall->transform()->set_position({0, 0, 10});
    wall->AddComponent<hr::BoxCollider>()->set_size({4, 4, 1});

    canvas = engine.createObject("Canvas");
    canvas->AddComponent<hr::Canvas>();
    // The order matters: siblings added later are drawn over earlier ones, which puts "Front" on
    // top.
    for (const char* name : {"Back", "Front"}) {
      hr::GameObject* img = engine.createObject(name);
      img->transform()->SetParent(canvas->transform(), false);
      img->AddComponent<hr::Image>();
    }
  }

  // Runs the frame itself, so a check right after the call sees the event as current. Two calls in
  // a row are two frames.
  void press(hr::PointerEvent::Kind kind, hr::Vector2 at, bool touch) {
    engine.input().push({kind, touch, 0, at});
    engine.frame(1.0 / 60);
  }
  void idleFrame() { engine.frame(1.0 / 60); }

  hr::Engine engine;
  hr::GameObject* wall = nullptr;
  hr::GameObject* canvas = nullptr;
  const hr::Vector2 center{270, 480};
  const hr::Vector2 corner{10, 10};
};

TEST_F(TouchXTest, NoPointerActivity) {
  // A move without a press still updates the position, with z at 0, but starts no phase.
  press(hr::PointerEvent::Move, {33, 44}, false);
  EXPECT_FALSE(TouchX::GetTouchStay());
  EXPECT_FALSE(TouchX::GetTouchEnd());
  EXPECT_FALSE(TouchX::GetTouchBegan(false).has_value());
  EXPECT_EQ(TouchX::curTouchPosition(), hr::Vector3(33, 44, 0));
}

TEST_F(TouchXTest, PhasesOfATouchAndOfTheMouse) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    press(hr::PointerEvent::Down, corner, touch);
    EXPECT_TRUE(TouchX::GetTouchBegan(true).has_value());
    EXPECT_FALSE(TouchX::GetTouchEnd());

    // No event arrives in this frame, yet the press counts as held; the start was reported for the
    // previous frame only.
    idleFrame();  // held still
    EXPECT_TRUE(TouchX::GetTouchStay());
    EXPECT_FALSE(TouchX::GetTouchBegan(true).has_value());
    EXPECT_FALSE(TouchX::GetTouchEnd());

    press(hr::PointerEvent::Move, {20, 30}, touch);
    EXPECT_TRUE(TouchX::GetTouchStay());
    EXPECT_EQ(TouchX::curTouchPosition(), hr::Vector3(20, 30, 0));

    press(hr::PointerEvent::Up, {20, 30}, touch);
    EXPECT_TRUE(TouchX::GetTouchEnd());
    EXPECT_FALSE(TouchX::GetTouchStay());
    // The end lasts for one frame as well. This also leaves no press open when the loop goes on
    // from touch to mouse.
    idleFrame();
    EXPECT_FALSE(TouchX::GetTouchEnd());
  }
}

TEST_F(TouchXTest, TapOnTheInterfaceTargetsTheFrontElement) {
  hr::LogCapture log;
  // Both images cover x 220 to 320 and y 430 to 530, so the centre lies on both of them as well as
  // in front of the wall.
  press(hr::PointerEvent::Down, center, true);
  auto began = TouchX::GetTouchBegan(false);
  ASSERT_TRUE(began.has_value());
  EXPECT_EQ(began->target.get(), engine.find("Front"));  // not the wall behind it
  EXPECT_EQ(began->pos, hr::Vector3(270, 480, 0));
}

TEST_F(TouchXTest, IgnoringTheInterfaceCastsIntoTheWorld) {
  hr::LogCapture log;
  press(hr::PointerEvent::Down, center, false);
  auto began = TouchX::GetTouchBegan(true);
  ASSERT_TRUE(began.has_value());
  EXPECT_EQ(began->target.get(), wall);
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);  // the interface was not asked
}

TEST_F(TouchXTest, WorldHitSkipsTheUiLayerCountsTriggersAndNamesTheBody) {
  // A UI-layer box in front of the wall is looked through; a trigger counts as a hit.
  hr::GameObject* uiBox = engine.createObject("UiBox");
  uiBox->set_layer(hr::LayerMask::NameToLayer("UI"));
  // Halfway between the camera at z = -10 and the wall at z = 10, so it would be hit first if its
  // layer were not skipped.
  uiBox->transform()->set_position({0, 0, 0});
  uiBox->AddComponent<hr::BoxCollider>();
  wall->GetComponent<hr::BoxCollider>()->set_isTrigger(true);
  press(hr::PointerEvent::Down, center, true);
  EXPECT_EQ(TouchX::GetTouchBegan(true)->target.get(), wall);

  // A collider under a rigid body reports the body's object.
  hr::GameObject* body = engine.createObject("Body");
  body->transform()->set_position({0, 0, 5});
  body->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
  // The collider sits on this child and the rigid body on its parent, both nearer than the wall.
  // The expected target is the parent, not the object that owns the collider.
  hr::GameObject* part = engine.createObject("Part");
  part->transform()->SetParent(body->transform());
  part->AddComponent<hr::BoxCollider>();
  idleFrame();
  // The start is reported only in the frame where a press begins, so the pointer has to be
  // released and pressed again to cast a second time.
  press(hr::PointerEvent::Up, center, true);
  press(hr::PointerEvent::Down, center, true);
  EXPECT_EQ(TouchX::GetTouchBegan(true)->target.get(), body);
}

TEST_F(TouchXTest, TapOnEmptySkyHasNoTarget) {
  press(hr::PointerEvent::Down, corner, true);
  auto began = TouchX::GetTouchBegan(false);
  // A value means that a press began, not that it hit something: here the target is empty and the
  // position is still filled in. Callers have to check the target separately.
  ASSERT_TRUE(began.has_value());
  EXPECT_FALSE(began->target);
  EXPECT_EQ(began->pos, hr::Vector3(10, 10, 0));
}

TEST_F(TouchXTest, StackedElementsAreReportedFrontmostFirst) {
  hr::LogCapture log;
  // The point is passed in, so no press is needed. The names come out as "Front", then "Back", the
  // reverse of the order in which they were created.
  EXPECT_TRUE(TouchX::IsPointerOverUIObject(center));
  std::vector<std::string> texts;
  for (const auto& e : log.entries()) {
    EXPECT_EQ(e.level, hr::LogLevel::Warning);
    texts.push_back(e.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{kUiText, "Front", kUiText, "Back"}));

  log.clear();
  // Where no element lies under the point, the answer is false and nothing is logged, not even the
  // heading text.
  EXPECT_FALSE(TouchX::IsPointerOverUIObject(corner));
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
