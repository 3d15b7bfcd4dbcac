#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/services/PauseControl.h"

namespace hr {

// Something the platform handed the engine before a frame: a pointer or key event or a
// shortcut (at the input seam), a pause control action, or a new screen size. Kept in the
// order it happened.
struct ReplayMark {
  enum Kind : uint8_t { Event = 0, Pause = 1, Screen = 2, Key = 3, Shortcut = 4 };
  uint32_t frame = 0;  // the engine's frame count when it happened (the frame it reached)
  Kind kind = Event;
  PointerEvent event;                         // Event
  PauseAction action = PauseAction::Pressed;  // Pause
  PauseCause cause = PauseCause::EscapeKey;   // Pause (Pressed)
  int width = 0, height = 0;                  // Screen
  float pixelRatio = 1.f;                     // Screen
  KeyEvent key;                               // Key
  std::string shortcut;                       // Shortcut
};

// Where the player's racer was after one physics step.
struct ReplayPose {
  Vector3 pos;
  Quaternion rot;
};

// The player's racer through one race scene, one pose per physics step from `firstStep` on.
struct ReplayRace {
  long firstStep = 0;  // the engine's physics step count of the first pose
  long moveStep = -1;  // the step at whose end the racer first moved; -1: it never did
  std::vector<ReplayPose> poses;
};

// A recorded run: what the game needs to play it again frame for frame, and the racer's
// path for ghosts and for checking that the replay goes the same way.
struct ReplayData {
  // The run's set-up as the game writes it (version, level, seed, options, preferences,
  // results); the engine keeps it as it is.
  nlohmann::ordered_json header = nlohmann::ordered_json::object();
  double frameDt = 1.0 / 60.0;   // the length of a frame without a length of its own
  long frames = 0;               // frames the run took, paused ones too
  std::vector<uint32_t> micros;  // each frame's real length in microseconds (a window's); empty: all frameDt
  std::vector<ReplayMark> marks;
  std::vector<ReplayRace> races;

  // The length of frame `i` as the engine was given it.
  double frameLength(long i) const {
    return micros.empty() ? frameDt : static_cast<double>(micros[static_cast<size_t>(i)]) / 1e6;
  }
};

// The file: "HRREPLAY", the format version, the header's JSON, the frames, marks and races
// packed as variable-length integers and raw float bits, and a checksum of all of it.
struct ReplayFile {
  // 2 added key events and shortcuts; a format 1 file reads as one without them.
  static constexpr uint32_t kFormat = 2;
  // Larger than hours of play in a window; anything bigger is not ours.
  static constexpr size_t kMaxBytes = size_t{64} << 20;

  static std::string encode(const ReplayData& data);
  // Empty with `error` set (one short phrase: "not a replay file", "damaged (...)", "made by
  // a newer game (format N)") when the bytes are not a whole replay of this format.
  static std::optional<ReplayData> decode(const std::string& bytes, std::string& error);
};

// A 64-bit FNV-1a hash, as hex: the level's fingerprint and the file's checksum.
uint64_t Fnv1a64(const std::string& bytes, uint64_t seed = 0xcbf29ce484222325ull);
std::string HashHex(uint64_t hash);

}  // namespace hr
