#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace hr::app {

// One scripted pointer event: at game time `time`, finger 0 goes down, moves or lifts.
struct ScriptEvent {
  double time = 0.0;
  PointerEvent::Kind kind = PointerEvent::Down;
  Vector2 position;
};

// Replays a script of touch events ("T down X Y", "T move X Y", "T up X Y"; '#' starts a
// comment) as finger 0. Each event is handed to the engine at the first frame whose game
// time is at or after T, as a real touch would arrive.
class InputScript : public InputSource {
 public:
  struct Load;
  // Parses script text; `source` names it in errors ("FILE:LINE: problem").
  static Load parse(const std::string& text, const std::string& source);
  static Load load(const std::string& path);

  explicit InputScript(std::vector<ScriptEvent> events) : events_(std::move(events)) {}
  void poll(double gameTime, std::vector<PointerEvent>& out) override;

  const std::vector<ScriptEvent>& events() const { return events_; }
  size_t delivered() const { return next_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

// Either the parsed events or one line naming the file, the line and the problem.
struct InputScript::Load {
  std::optional<std::vector<ScriptEvent>> events;
  std::string error;
};

}  // namespace hr::app
