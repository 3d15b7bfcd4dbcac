#include "app/InputScript.h"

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

bool parseNumber(const std::string& s, double& v) {
  return ParseReal(s, v) && std::isfinite(v);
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
    if (w.size() != 4) return bad("expected 'T down|move|up X Y', got '" + Excerpt(line) + "'");

    ScriptEvent e;
    double x = 0, y = 0;
    if (!parseNumber(w[0], e.time) || e.time < 0)
      return bad("time '" + Excerpt(w[0]) + "' is not a number of seconds, 0 or more");
    if (!events.empty() && e.time < events.back().time)
      return bad("time " + Excerpt(w[0]) + " comes before the previous event's; events must be in time order");
    if (w[1] == "down")
      e.kind = PointerEvent::Down;
    else if (w[1] == "move")
      e.kind = PointerEvent::Move;
    else if (w[1] == "up")
      e.kind = PointerEvent::Up;
    else
      return bad("unknown event '" + Excerpt(w[1]) + "' (expected down, move or up)");
    if (!parseNumber(w[2], x) || !parseNumber(w[3], y) || std::fabs(x) > kMaxCoordinate ||
        std::fabs(y) > kMaxCoordinate)
      return bad("position '" + Excerpt(w[2]) + " " + Excerpt(w[3]) +
                 "' is not two numbers of pixels from -100000 to 100000");
    // A finger can only move or lift while it is down, and can't go down twice.
    if (e.kind == PointerEvent::Down && fingerDown) return bad("'down' while the finger is already down");
    if (e.kind != PointerEvent::Down && !fingerDown) return bad("'" + w[1] + "' while the finger is up");
    fingerDown = e.kind != PointerEvent::Up;
    e.position = {static_cast<float>(x), static_cast<float>(y)};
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

void InputScript::poll(double gameTime, std::vector<PointerEvent>& out) {
  // A little slack so an event at exactly a frame's time isn't pushed a frame late by rounding.
  constexpr double kSlack = 1e-6;
  while (next_ < events_.size() && events_[next_].time <= gameTime + kSlack) {
    const ScriptEvent& e = events_[next_++];
    PointerEvent p;
    p.kind = e.kind;
    p.touch = true;
    p.id = 0;
    p.position = e.position;
    out.push_back(p);
  }
}

}  // namespace hr::app
