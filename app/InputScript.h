#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace hr::app {

// One scripted event at game time `time`: finger 0 going down, moving or lifting at
// `position`, or a key (`key`: pressed and let go, held down, let go), typed text or the
// wheel turned.
struct ScriptEvent {
  enum class Type { Pointer, KeyPress, KeyDown, KeyUp, Text, Wheel };
  double time = 0.0;
  Type type = Type::Pointer;
  PointerEvent::Kind kind = PointerEvent::Down;
  Vector2 position;
  std::string key;  // the key's name, or the text typed
  float scroll = 0;
};

// Replays a script ('#' starts a comment), one event a line:
//   T down X Y, T move X Y, T up X Y   finger 0 (the touch screen, or the mouse's left button)
//   T key NAME                         a key pressed and let go on the next frame
//   T keydown NAME, T keyup NAME       a key held from T, let go at T
//   T text WORDS                       text typed (the rest of the line)
//   T wheel STEPS                      the mouse wheel turned (positive: away from the user)
// Each event is handed to the engine at the first frame whose game time is at or after T, as
// a real touch or key would arrive.
class InputScript : public InputSource {
 public:
  struct Load;
  // Parses script text; `source` names it in errors ("FILE:LINE: problem").
  static Load parse(const std::string& text, const std::string& source);
  static Load load(const std::string& path);

  explicit InputScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  void poll(double gameTime, std::vector<PointerEvent>& out) override;
  void pollKeys(double gameTime, std::vector<KeyEvent>& out) override;

  const std::vector<ScriptEvent>& events() const { return events_; }
  size_t delivered() const { return next_; }

 private:
  void due(double gameTime);

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::vector<PointerEvent> pointers_;
  struct Pending {
    KeyEvent event;
    bool press = false;  // a "key" line: let go at the next poll
  };
  std::vector<Pending> keys_;          // due, not yet handed over
  std::vector<std::string> release_;  // pressed at the last poll: let go at the next
};

// Either the parsed events or one line naming the file, the line and the problem.
struct InputScript::Load {
  std::optional<std::vector<ScriptEvent>> events;
  std::string error;
};

}  // namespace hr::app
