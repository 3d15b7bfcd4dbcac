#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/NumberText.h"
#include "engine/core/TextFile.h"

namespace hr::app {

namespace {

// A script of a million events is far longer than any race; beyond this it is not a script.
constexpr size_t kMaxScriptBytes = 16u << 20;
// Pointer positions further off the screen than this are no touch (and would overflow a float).
constexpr double kMaxCoordinate = 1e5;
constexpr size_t kMaxKeyName = 24;
constexpr double kMaxWheel = 1000;

bool parseNumber(const std::string& s, double& v) { return ParseReal(s, v) && std::isfinite(v); }

// A key's name as the engine's keyboard spells it: printable, no spaces, short.
bool keyName(const std::string& s) {
  if (s.empty() || s.size() > kMaxKeyName) return false;
  for (unsigned char c : s)
    if (c <= ' ' || c >= 0x7f) return false;
  return true;
}

}  // namespace

InputScript::Load InputScript::parse(const std::string& text, const std::string& source) {
  Load out;
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool fingerDown = false;
  auto bad = [&](const std::string& why) {
    out.error = OneLine(source) + ":" + std::to_string(lineNo) + ": " + why;
    return out;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    ScriptEvent e;
    if (!parseNumber(w[0], e.time) || e.time < 0)
      return bad("time '" + Excerpt(w[0]) + "' is not a number of seconds, 0 or more");
    if (!events.empty() && e.time < events.back().time)
      return bad("time " + Excerpt(w[0]) + " comes before the previous event's; events must be in time order");
    const std::string what = w.size() > 1 ? w[1] : "";
    if (what == "key" || what == "keydown" || what == "keyup") {
      if (w.size() != 3 || !keyName(w[2]))
        return bad("expected 'T " + what + " NAME' with one key name (a, f1, left, ctrl, ...), got '" + Excerpt(line) +
                   "'");
      e.type = what == "key" ? ScriptEvent::Type::KeyPress
               : what == "keydown" ? ScriptEvent::Type::KeyDown
                                   : ScriptEvent::Type::KeyUp;
      e.key = w[2];
    } else if (what == "text") {
      // The words after "text" as written, single spaces between them.
      if (w.size() < 3) return bad("expected 'T text WORDS', got '" + Excerpt(line) + "'");
      e.type = ScriptEvent::Type::Text;
      for (size_t i = 2; i < w.size(); ++i) e.key += (i > 2 ? " " : "") + w[i];
    } else if (what == "wheel") {
      double steps = 0;
      if (w.size() != 3 || !parseNumber(w[2], steps) || std::fabs(steps) > kMaxWheel)
        return bad("expected 'T wheel STEPS' with a number from -1000 to 1000, got '" + Excerpt(line) + "'");
      e.type = ScriptEvent::Type::Wheel;
      e.scroll = static_cast<float>(steps);
    } else {
      if (w.size() != 4) return bad("expected 'T down|move|up X Y' or 'T key NAME', got '" + Excerpt(line) + "'");
      double x = 0, y = 0;
      if (what == "down")
        e.kind = PointerEvent::Down;
      else if (what == "move")
        e.kind = PointerEvent::Move;
      else if (what == "up")
        e.kind = PointerEvent::Up;
      else
        return bad("unknown event '" + Excerpt(what) + "' (expected down, move, up, key, keydown, keyup, text or wheel)");
      if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || std::fabs(x) > kMaxCoordinate ||
          std::fabs(y) > kMaxCoordinate)
        return bad("position '" + Excerpt(w[2]) + " " + Excerpt(w[3]) +
                   "' is not two numbers of pixels from -100000 to 100000");
      // A finger can only move or lift while it is down, and can't go down twice.
      if (e.kind == PointerEvent::Down && fingerDown) return bad("'down' while the finger is already down");
      if (e.kind != PointerEvent::Down && !fingerDown) return bad("'" + what + "' while the finger is up");
      fingerDown = e.kind != PointerEvent::Up;
      e.position = {static_cast<float>(x), static_cast<float>(y)};
    }
    events.push_back(e);
  }
  out.events = std::move(events);
  return out;
}

InputScript::Load InputScript::load(const std::string& path) {
  std::string text, error;
  if (!ReadTextFile(path, kMaxScriptBytes, text, error)) return {std::nullopt, OneLine(error)};
  return parse(text, path);
}

void InputScript::due(double gameTime) {
  // A little slack so an event at exactly a frame's time isn't pushed a frame late by rounding.
  constexpr double kSlack = 1e-6;
  while (next_ < events_.size() && events_[next_].time <= gameTime + kSlack) {
    const ScriptEvent& e = events_[next_++];
    switch (e.type) {
      case ScriptEvent::Type::Pointer: {
        PointerEvent p;
        p.kind = e.kind;
        p.touch = true;
        p.id = 0;
        p.position = e.position;
        pointers_.push_back(p);
        break;
      }
      case ScriptEvent::Type::KeyPress:
      case ScriptEvent::Type::KeyDown:
        keys_.push_back({{KeyEvent::Down, e.key, 0.f}, e.type == ScriptEvent::Type::KeyPress});
        break;
      case ScriptEvent::Type::KeyUp:
        keys_.push_back({{KeyEvent::Up, e.key, 0.f}, false});
        break;
      case ScriptEvent::Type::Text:
        keys_.push_back({{KeyEvent::Text, e.key, 0.f}, false});
        break;
      case ScriptEvent::Type::Wheel:
        keys_.push_back({{KeyEvent::Scroll, "", e.scroll}, false});
        break;
    }
  }
}

void InputScript::poll(double gameTime, std::vector<PointerEvent>& out) {
  due(gameTime);
  out.insert(out.end(), pointers_.begin(), pointers_.end());
  pointers_.clear();
}

void InputScript::pollKeys(double gameTime, std::vector<KeyEvent>& out) {
  // Keys pressed by the last poll are let go now: the engine sees each press down in one
  // frame and up in a later one.
  for (const std::string& k : release_) out.push_back({KeyEvent::Up, k, 0.f});
  due(gameTime);
  // One key event a poll: frames slower than the script would otherwise bunch presses with
  // the modifiers after them (a "right" seen under the ctrl held for the next line). A key
  // pressed again while it is being let go waits for the next poll.
  std::vector<std::string> pressed;
  size_t sent = 0;
  if (!keys_.empty()) {
    const Pending& k = keys_.front();
    const bool busy = std::find(release_.begin(), release_.end(), k.event.key) != release_.end();
    if (!(k.press && busy)) {
      out.push_back(k.event);
      if (k.press) pressed.push_back(k.event.key);
      sent = 1;
    }
  }
  keys_.erase(keys_.begin(), keys_.begin() + static_cast<long>(sent));
  release_ = std::move(pressed);
}

}  // namespace hr::app
