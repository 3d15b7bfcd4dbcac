#pragma once
#include <chrono>
#include <cstdint>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace hr::app {

// Races back to back, as the runner sees them: a race ends when a load starts while its
// scene is up (every race ends in a reload). With an output stream each race's result object
// goes there, one a line, the moment its reload starts; at the end of the run a race still
// going gets one too, and a run that printed nothing prints the scene it ended in.
class RaceResults {
 public:
  using Clock = std::chrono::steady_clock;
  RaceResults(Engine& engine, uint64_t seed, std::ostream* out, Clock::time_point start);

  // After each frame: true when a race ended in it.
  bool afterFrame();
  int ended() const { return ended_; }
  // Game time at which the race now under way began: the run's start or the last race's end.
  double sinceRaceStart() const { return engine_.time().time - raceStart_; }
  // At the end of the run, once the preferences are saved.
  void atExit();
  // The result object of the race that ended last (as printed, or as it would be).
  const nlohmann::ordered_json& last() const { return last_; }

 private:
  bool raceUp() const;
  void print();

  Engine& engine_;
  uint64_t seed_;
  std::ostream* out_;
  Clock::time_point start_;
  int ended_ = 0;
  int reported_ = 0;  // handle of the last race scene reported; 0 for none
  bool printed_ = false;
  double raceStart_ = 0.0;
  nlohmann::ordered_json last_;
};

}  // namespace hr::app
