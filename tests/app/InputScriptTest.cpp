/*
 * Checks the text format of input scripts and how a script plays into the engine. Parsing gives
 * either events or an error, so the tests look at events first and at error for the text of a
 * refusal. For playback, the events move into a shared InputScript, which is added as a source of
 * the engine's input before the first frame. The tests then step frames by hand and read the
 * static Input calls after each one.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Engine.h"

namespace hr::app {
namespace {

TEST(InputScript, ParsesEventsCommentsBlankLinesAndCrLf) {
  auto l = InputScript::parse(
      "# a tap, a drag and a lift\n"
      "\n"
      "0 down 270 100\r\n"
      "  0.5 move 300.5 120   # steer right\n"
      "1.25 up 300.5 120\n"
      "2 down 10 20\n",
      "tap.txt");
  ASSERT_TRUE(l.events) << l.error;
  const auto& e = *l.events;
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].kind, PointerEvent::Down);
  EXPECT_EQ(e[1].kind, PointerEvent::Move);
  EXPECT_DOUBLE_EQ(e[1].time, 0.5);
  EXPECT_FLOAT_EQ(e[1].position.x, 300.5f);
  EXPECT_FLOAT_EQ(e[1].position.y, 120.f);
  EXPECT_EQ(e[2].kind, PointerEvent::Up);
  EXPECT_DOUBLE_EQ(e[3].time, 2.0);
}

TEST(InputScript, MalformedLinesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"1 down 5\n", "s.txt:1:"},
      {"# ok\nx down 1 2\n", "s.txt:2:"},
      {"-1 down 1 2\n", "s.txt:1:"},
      {"nan down 1 2\n", "s.txt:1:"},
      {"1 tap 1 2\n", "s.txt:1:"},
      {"1 down a 2\n", "s.txt:1:"},
      {"1 down 1e39 2\n", "s.txt:1:"},  // beyond a float
      {"1 down 5 -100001\n", "s.txt:1:"},
      {"1 down 1 2 3\n", "s.txt:1:"},
      {"1 move 1 2\n", "s.txt:1:"},                 // finger not down
      {"0 down 1 2\n0.5 down 1 2\n", "s.txt:2:"},   // already down
      {"1 down 1 2\n\n0.5 up 1 2\n", "s.txt:3:"},   // time goes back
      {"0 down 1 2\n1 up 1 2\n2 up 1 2\n", "s.txt:3:"},
      {"1 key\n", "s.txt:1:"},
      {"1 key a b\n", "s.txt:1:"},
      {"1 keydown \x01\n", "s.txt:1:"},
      {"1 text\n", "s.txt:1:"},
      {"1 wheel many\n", "s.txt:1:"},
      {"1 wheel 5000\n", "s.txt:1:"},
  };
  for (const Case& c : cases) {
    auto l = InputScript::parse(c.text, "s.txt");
    EXPECT_FALSE(l.events) << c.text;
    EXPECT_EQ(l.error.rfind(c.where, 0), 0u) << c.text << " -> " << l.error;
  }
}

TEST(InputScript, UnreadableFilesAndHugeLinesGiveOneShortLine) {
  auto missing = InputScript::load("/nonexistent/input.txt");
  EXPECT_FALSE(missing.events);
  EXPECT_EQ(missing.error, "/nonexistent/input.txt: cannot be read (No such file or directory)");
  auto dir = InputScript::load("/tmp");
  EXPECT_FALSE(dir.events);
  EXPECT_EQ(dir.error, "/tmp: is a directory");

  auto huge = InputScript::parse("0 down 1 2\n" + std::string(1 << 20, '\x07') + " x y\n", "s.txt");
  EXPECT_FALSE(huge.events);
  EXPECT_EQ(huge.error.rfind("s.txt:2: time '\\x07\\x07", 0), 0u) << huge.error;
  EXPECT_LT(huge.error.size(), 250u);
}

// Events reach the game at the first frame whose time is at or after their own, as touch 0.
TEST(InputScript, DeliversTouchesAtTheFirstFrameAtOrAfterTheirTime) {
  Engine engine;
  auto l = InputScript::parse("0 down 100 200\n0.05 move 150 200\n0.1 up 150 200\n", "s");
  ASSERT_TRUE(l.events);
  auto script = std::make_shared<InputScript>(std::move(*l.events));
  engine.input().addSource(script);

  std::vector<double> downAt, upAt;
  std::vector<Vector2> positions;
  for (int i = 0; i < 12; ++i) {
    // Taken before the frame runs, as the frame moves the clock on: a press in the first frame is
    // recorded at 0, not at 1/60.
    double start = engine.time().time;
    engine.frame(1.0 / 60.0);
    if (Input::GetMouseButtonDown(0)) downAt.push_back(start);
    if (Input::GetMouseButtonUp(0)) upAt.push_back(start);
    if (Input::touchCount() > 0) {
      EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
      positions.push_back(Input::GetTouch(0).position);
    }
  }
  ASSERT_EQ(downAt.size(), 1u);
  EXPECT_DOUBLE_EQ(downAt[0], 0.0);
  ASSERT_EQ(upAt.size(), 1u);
  // 0.1 s at 1/60 is frame 6 (its start time rounds to 0.1 within float noise).
  EXPECT_NEAR(upAt[0], 0.1, 1e-5);
  ASSERT_FALSE(positions.empty());
  EXPECT_FLOAT_EQ(positions.front().x, 100.f);
  EXPECT_FLOAT_EQ(positions.back().x, 150.f);
  EXPECT_EQ(script->delivered(), 3u);
}

TEST(InputScript, KeyLinesParse) {
  auto l = InputScript::parse("0 key f5\n0.1 keydown ctrl\n0.2 keyup ctrl\n0.3 text My  Run\n0.4 wheel -2.5\n", "s");
  ASSERT_TRUE(l.events) << l.error;
  const auto& e = *l.events;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].type, ScriptEvent::Type::KeyPress);
  EXPECT_EQ(e[0].key, "f5");
  EXPECT_EQ(e[1].type, ScriptEvent::Type::KeyDown);
  EXPECT_EQ(e[2].type, ScriptEvent::Type::KeyUp);
  // Words of a text line are joined by one space: the two in the script become one.
  EXPECT_EQ(e[3].key, "My Run");
  EXPECT_FLOAT_EQ(e[4].scroll, -2.5f);
}

// Frames slower than the script still see every press apart, each with the modifiers of its
// own moment: two presses of one key are two presses, and one pressed before ctrl goes down
// is not seen under it.
TEST(InputScript, KeysArriveApartAndInOrderWhateverTheFrameRate) {
  Engine engine;
  auto l = InputScript::parse("0 key right\n0.01 key right\n0.02 keydown ctrl\n0.03 key z\n0.04 keyup ctrl\n"
                              "0.05 text 7\n0.06 wheel 2\n", "s");
  ASSERT_TRUE(l.events);
  engine.input().addSource(std::make_shared<InputScript>(std::move(*l.events)));
  std::vector<std::string> seen;
  std::string typed;
  float wheel = 0;
  // The script ends at 0.06 and a frame lasts 0.25, so from the second frame on everything left is
  // due at once. The spare frames leave room for presses that are held over to later ones.
  for (int i = 0; i < 20; ++i) {
    engine.frame(0.25);
    // Ctrl is read after the same frame as the press, so its own press shows as ctrl+ctrl.
    for (const std::string& k : engine.input().keysPressed()) seen.push_back((Input::GetKey("ctrl") ? "ctrl+" : "") + k);
    // Text and wheel are summed over all frames: delivered twice, they would give 77 and 4.
    typed += Input::inputString();
    wheel += Input::mouseScrollDelta();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"right", "right", "ctrl+ctrl", "ctrl+z"}));
  EXPECT_FALSE(Input::GetKey("ctrl"));
  EXPECT_EQ(typed, "7");
  EXPECT_FLOAT_EQ(wheel, 2.f);
}

}  // namespace
}  // namespace hr::app
