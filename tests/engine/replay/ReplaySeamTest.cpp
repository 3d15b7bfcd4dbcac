#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

namespace hr {
namespace {

// What the game could see of its input in one frame.
std::string seen(const InputState& in) {
  std::string s;
  if (in.GetMouseButtonDown(0)) s += "down ";
  if (in.GetMouseButtonUp(0)) s += "up ";
  for (const std::string& k : in.keysPressed()) s += "key:" + k + " ";
  if (in.GetKeyUp("a")) s += "a-up ";
  if (!in.inputString().empty()) s += "text:" + in.inputString() + " ";
  if (in.mouseScrollDelta() != 0) s += "wheel:" + std::to_string(in.mouseScrollDelta()) + " ";
  for (const std::string& k : in.shortcuts()) s += "shortcut:" + k + " ";
  return s;
}

// Everything that reaches the engine's input between frames, pointer, keys and shortcuts,
// some of it arriving in a clash that makes it wait a frame, is recorded and handed back at
// the frames the game first saw it, through the file.
TEST(ReplaySeam, PointerKeysAndShortcutsComeBackAtTheirFrames) {
  std::vector<std::string> original, replayed;
  std::string bytes;
  {
    Engine engine;
    auto* rec = engine.addModule<ReplayRecorder>(engine, PoseSource{}, false);
    for (int f = 0; f < 8; ++f) {
      InputState& in = engine.input();
      if (f == 1) {
        in.push(PointerEvent{PointerEvent::Down, false, 0, {10, 20}, InputDevice::Mouse});
        in.push(PointerEvent{PointerEvent::Up, false, 0, {10, 20}, InputDevice::Mouse});  // waits a frame
        in.push(KeyEvent{KeyEvent::Down, "a", 0});
      }
      if (f == 2) {
        in.push(KeyEvent{KeyEvent::Up, "a", 0});
        in.push(KeyEvent{KeyEvent::Down, "a", 0});  // let go and pressed again: waits a frame
        in.pushShortcut("T");
      }
      if (f == 4) {
        in.push(KeyEvent{KeyEvent::Text, "hé", 0});
        in.push(KeyEvent{KeyEvent::Scroll, "", -2.5f});
        in.pushShortcut("PadY");
        in.pushShortcut("Return");
      }
      engine.frame(1.0 / 60.0);
      original.push_back(seen(engine.input()));
    }
    bytes = ReplayFile::encode(rec->data());
  }
  std::string error;
  auto data = ReplayFile::decode(bytes, error);
  ASSERT_TRUE(data) << error;
  {
    Engine engine;
    auto* player = engine.addModule<ReplayPlayer>(engine, std::make_shared<const ReplayData>(*data), PoseSource{});
    while (player->step()) replayed.push_back(seen(engine.input()));
  }
  EXPECT_EQ(replayed, original);
  // The clashes did wait: the game saw the release and the second press a frame late.
  EXPECT_EQ(original[1], "down key:a ");
  EXPECT_EQ(original[2], "up a-up shortcut:T ");
  EXPECT_EQ(original[3], "key:a ");
  EXPECT_EQ(original[4], "text:hé wheel:-2.500000 shortcut:PadY shortcut:Return ");
}

}  // namespace
}  // namespace hr
