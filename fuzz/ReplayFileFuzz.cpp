// A replay file from anywhere: the reader takes it or refuses it with a reason, never more.
// Most inputs get a right checksum first (the first byte says), so the fuzzer reaches past it
// into the frames, marks, races and header. What it takes writes back to bytes that read the
// same again.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Replays.h"
#include "engine/replay/ReplayFile.h"

namespace {

// A short recording with every kind of mark and a header as the game writes one: the seed
// (the tree keeps no binary files, so scripts/fuzz has the target write it).
std::string seed() {
  hr::app::RecordedRun run;
  run.levelFile = "levels/practice.json";
  run.levelName = "Practice Run";
  run.levelHash = "0123456789abcdef";
  run.seed = 3;
  run.window = true;
  run.prefs = {{"AllMoney", 120}, {"Sound", 1}};
  run.results = nlohmann::ordered_json::array({{{"outcome", "win"}, {"race_money", 40}, {"multiplier", 5}, {"track", 0}}});
  run.best = 0;
  hr::ReplayData d;
  d.header = hr::app::ReplayHeader(run);
  d.frames = 40;
  for (int i = 0; i < 40; ++i) d.micros.push_back(16000 + static_cast<uint32_t>(i * 37 % 900));
  hr::ReplayMark screen;
  screen.kind = hr::ReplayMark::Screen;
  screen.width = 540;
  screen.height = 960;
  d.marks.push_back(screen);
  for (uint32_t f = 2; f < 40; f += 3) {
    hr::ReplayMark m;
    m.frame = f;
    m.event = {f == 2 ? hr::PointerEvent::Down : hr::PointerEvent::Move, true, 0,
               {270.f + static_cast<float>(f), 200.f}, hr::InputDevice::Touch};
    d.marks.push_back(m);
  }
  hr::ReplayMark pause;
  pause.frame = 39;
  pause.kind = hr::ReplayMark::Pause;
  d.marks.push_back(pause);
  hr::ReplayMark key;
  key.frame = 39;
  key.kind = hr::ReplayMark::Key;
  key.key = {hr::KeyEvent::Down, "left", 0};
  d.marks.push_back(key);
  hr::ReplayMark shortcut;
  shortcut.frame = 39;
  shortcut.kind = hr::ReplayMark::Shortcut;
  shortcut.shortcut = "T";
  d.marks.push_back(shortcut);
  hr::ReplayRace race;
  race.firstStep = 1;
  race.moveStep = 5;
  for (int s = 0; s < 30; ++s)
    race.poses.push_back({{0.1f * static_cast<float>(s), 420.f - 0.2f * static_cast<float>(s), static_cast<float>(s)},
                          {0.f, 0.01f * static_cast<float>(s), 0.f, 1.f}});
  d.races.push_back(race);
  std::string bytes = hr::ReplayFile::encode(d);
  bytes.resize(bytes.size() - 8);  // the target puts the checksum back
  return std::string(1, '\x01') + bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("HR_FUZZ_WRITE_SEED")) {
    std::ofstream(std::string(dir) + "/recording", std::ios::binary) << seed();
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    const uint64_t sum = hr::Fnv1a64(bytes);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  }
  hr::app::ReplayLoad load = hr::app::ReadReplay(bytes, "fuzz");
  if (!load.data && load.error.empty()) std::abort();  // refused without a reason
  std::string error;
  auto decoded = hr::ReplayFile::decode(bytes, error);
  if (!decoded) return 0;
  const std::string once = hr::ReplayFile::encode(*decoded);
  auto again = hr::ReplayFile::decode(once, error);
  if (!again || hr::ReplayFile::encode(*again) != once) std::abort();
  return 0;
}
