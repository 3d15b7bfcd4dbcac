#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Replays.h"
#include "engine/core/Engine.h"
#include "engine/replay/ReplayRecorder.h"

namespace hr::app {

// The run's recording as the runner keeps it: the recorder, the header's set-up, and what
// each race came to. At a race's end it keeps the level's best (the most money paid) and
// hands its path to the ghosts; it writes replays/last, replays/best-LEVEL and --record.
// A replayed run keeps the same best money, so its panels are those of the original, but
// writes nothing.
class RunRecording {
 public:
  struct Setup {
    RecordedRun run;
    bool replaying = false;
    bool timed = false;        // a window: every frame's length is kept
    std::string recordPath;    // --record, written at the end
    bool lastAtEachRace = false;  // replays/last at every race's end (a window), else at the end
  };
  RunRecording(Engine& engine, Setup setup);

  // After the frame in which a race ended, with its result object.
  void raceEnded(const nlohmann::ordered_json& result);
  // At the end of the run. False with `error` when --record could not be written.
  bool finish(std::string& error);

  // The file's contents as they stand: the header with the results so far and the recording.
  ReplayData snapshot() const;
  const RecordedRun& run() const { return setup_.run; }

 private:
  void save(const std::string& path, const char* what) const;

  Engine& engine_;
  Setup setup_;
  ReplayRecorder* recorder_ = nullptr;
  int racesEnded_ = 0;
};

}  // namespace hr::app
