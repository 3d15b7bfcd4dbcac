// Input scripts from anywhere: events in time order with a finger that is down before it
// moves or lifts, or one short line naming the line; replaying them delivers each once.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using hr::PointerEvent;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto l = hr::app::InputScript::parse(text, "fuzz.txt");
  if (!l.events) {
    if (l.error.rfind("fuzz.txt:", 0) != 0 || l.error.size() > 400 || l.error.find('\n') != std::string::npos)
      std::abort();
    return 0;
  }
  bool down = false;
  double last = 0;
  size_t pointers = 0, keyEvents = 0;
  for (const auto& e : *l.events) {
    if (!std::isfinite(e.time) || e.time < last) std::abort();
    last = e.time;
    if (e.type != hr::app::ScriptEvent::Type::Pointer) {
      // A press is a key going down and, a poll later, up again.
      keyEvents += e.type == hr::app::ScriptEvent::Type::KeyPress ? 2 : 1;
      continue;
    }
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
    if ((e.kind == PointerEvent::Down) == down) std::abort();
    down = e.kind != PointerEvent::Up;
    ++pointers;
  }
  hr::app::InputScript script(*l.events);
  std::vector<PointerEvent> out;
  std::vector<hr::KeyEvent> keys;
  for (double t = 0; t <= last + 1 && out.size() < pointers; t = t * 2 + 0.5) {
    script.poll(t, out);
    script.pollKeys(t, keys);
  }
  // Keys come one a poll: enough polls hand over every one.
  for (size_t i = 0; i <= keyEvents + 1; ++i) {
    script.poll(INFINITY, out);
    script.pollKeys(INFINITY, keys);
  }
  if (out.size() != pointers || keys.size() != keyEvents) std::abort();
  return 0;
}
