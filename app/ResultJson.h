#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/run/RunHooks.h"

namespace hr::app {

// What the runner itself knows at the end of a run.
struct RunStats {
  std::string scene;
  uint64_t seed = 0;
  double gameSeconds = 0;
  long frames = 0;
  long physicsSteps = 0;
  double wallSeconds = 0;
  double racerSeconds = 0;  // of the race scene under way (RunHooks::raceRacerSeconds)
  bool moneySaved = true;    // everything this run set is in the preferences file
};

// The result object, keys in their fixed order. Without a race, `race` is empty and the
// race keys read outcome "running", rank 0, knockouts 0, race_money 0, multiplier 1 (the
// neutral multiplier a race also starts with).
nlohmann::ordered_json ResultJson(const RunStats& stats, const std::optional<RaceResult>& race, int moneyTotal);

// The result object of `engine` as it stands now: its scene, clock and counters, the race
// from its run hooks, the money total as the game has it, and whether that is stored.
nlohmann::ordered_json ResultJson(Engine& engine, uint64_t seed, double wallSeconds);

}  // namespace hr::app
