// Tube level text from anywhere: the loader gives a track whose surface is finite wherever a
// coin or a section lies, or one short line; never a crash, a hang or a huge allocation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/level/TubeLevel.h"
#include "content/level/TubeShape.h"

namespace {

bool finite(hr::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TubeLevelLoad l = ParseTubeLevel(text, "fuzz.json");
  if (!l.level) {
    if (l.error.empty() || l.error.size() > 400 || l.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const TubeLevelData& lv = *l.level;
  if (!(lv.length > 0.f) || lv.finishDistance() <= lv.startDistance) std::abort();
  const TubeLayout layout(lv);
  for (const TubeCoins& c : lv.coins) {
    const TubeShape s = layout.shapeAt(c.at);
    if (!finite(s.point(c.across)) || !finite(s.normal(c.across))) std::abort();
  }
  for (const TubeSection& sec : lv.sections)
    if (sec.at + sec.length > lv.finishDistance()) std::abort();
  return 0;
}
