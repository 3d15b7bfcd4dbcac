#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/replay/ReplayFile.h"

namespace hr::app {

// Raised whenever a change makes recorded races play differently (physics, the game's rules,
// the order of random draws, the scenes): replays of another play revision are refused.
constexpr int kPlayRevision = 1;
// The game's version, written into every replay.
std::string GameVersion();

// What a replay's header says about the run: everything that changes how it plays besides
// the input, and what it came to.
struct RecordedRun {
  std::string levelFile;  // as the recording found it (absolute)
  std::string levelName;
  std::string levelHash;  // of the level file's bytes
  std::string track;      // a track pack's track raced in its place (--level pack:NAME); empty for the file
  std::string tubeFile;   // the tube ride's track, and the hash of its bytes (empty: not kept,
  std::string tubeHash;   // an older recording)
  uint64_t seed = 0;
  std::string scene = "LoadScene";
  int width = 540, height = 960;
  double fixedDt = 0.02;
  float maxDeltaTime = 0.3333333f;
  bool window = false;
  nlohmann::json prefs = nlohmann::json::object();  // as the run began
  nlohmann::json settings = nlohmann::json::object();  // the player's settings file, as the run began
  bool title = false;  // the run opened on the title screen (a person at the game: the first race teaches)
  long bestMoney = -1;                              // the level's best before the run
  // One result object a race (wall_seconds left out) and, for each, the path it drove.
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  int best = -1;  // the race a ghost of this file follows (an index of `results`); -1: the last won
};

nlohmann::ordered_json ReplayHeader(const RecordedRun& run);

struct ReplayLoad {
  std::shared_ptr<ReplayData> data;
  RecordedRun run;
  std::string error;  // "FILE: problem", one line
};
// Reads and checks a replay file: its bytes, its header, and its play revision.
ReplayLoad LoadReplay(const std::string& path);
// The same for bytes already read; `source` names them in the error.
ReplayLoad ReadReplay(const std::string& bytes, const std::string& source);

// The level file's fingerprint: the hash of its bytes; empty with `error` set when unreadable.
std::string LevelHash(const std::string& path, std::string& error);

// The race of a recording that a ghost follows: the header's best, else the last one won,
// else the last that moved. Null when it has none.
std::shared_ptr<const ReplayRace> GhostRace(const ReplayData& data, const RecordedRun& run);

// Replays under the user's state directory: $XDG_STATE_HOME/hillrush/replays.
std::string ReplayDir();
std::string LastReplayPath();
// The best race on a level: one file a level, named after it.
std::string BestReplayPath(const std::string& levelName, const std::string& levelFile);

// Writes atomically (a failed write leaves the old file whole), making the folder as needed.
bool SaveReplay(const std::string& path, const ReplayData& data, std::string& error);

}  // namespace hr::app
