// Level text from anywhere: the loader gives a level the track builder turns into finite
// road, or one short line; never a crash, a hang or a huge allocation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/level/LevelFile.h"
#include "content/scene/TrackPath.h"

namespace {

bool finite(const hr::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  LevelLoad l = ParseLevel(text, "fuzz.json");
  if (!l.level) {
    if (l.error.empty() || l.error.size() > 400 || l.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  const TrackPath path = TrackPath::Build(*l.level);
  if (path.samples().size() < 3) std::abort();
  for (const TrackFrame& f : path.samples())
    if (!finite(f.position) || !finite(f.dir) || !finite(f.normal) || !finite(f.side)) std::abort();
  for (const LevelProp& p : l.level->props)
    if (p.at + p.length > path.length() + 1e-3f) std::abort();
  return 0;
}
