#include "app/ResultJson.h"

#include <cmath>

#include "framework/bundle/BundleInfo.h"

namespace hr::app {
namespace {

// Seconds to the microsecond: enough for any run, and free of float noise in the output.
double tidySeconds(double s) { return std::round(s * 1e6) / 1e6; }

}  // namespace

nlohmann::ordered_json ResultJson(const RunStats& stats, const std::optional<RaceResult>& race, int moneyTotal) {
  RaceResult r = race.value_or(RaceResult{});
  nlohmann::ordered_json j;
  j["scene"] = stats.scene;
  j["seed"] = stats.seed;
  j["outcome"] = r.outcome;
  j["rank"] = r.rank;
  j["knockouts"] = r.knockouts;
  j["race_money"] = r.raceMoney;
  j["multiplier"] = r.multiplier;
  j["money_total"] = moneyTotal;
  j["money_saved"] = stats.moneySaved;
  j["game_seconds"] = tidySeconds(stats.gameSeconds);
  j["frames"] = stats.frames;
  j["physics_steps"] = stats.physicsSteps;
  j["wall_seconds"] = tidySeconds(stats.wallSeconds);
  j["version"] = Korvane::Game::BundleInfo::Version();
  // Rounded like the clocks: a sum of float steps carries noise in its last digits.
  j["racers"] = tidySeconds(stats.racerSeconds);
  for (const auto& [k, v] : r.extra.items()) j[k] = v;
  return j;
}

nlohmann::ordered_json ResultJson(Engine& engine, uint64_t seed, double wallSeconds) {
  RunStats stats;
  stats.scene = engine.activeScene().name;
  stats.seed = seed;
  stats.gameSeconds = engine.time().time;
  stats.frames = engine.time().frameCount;
  stats.physicsSteps = engine.physicsSteps();
  stats.wallSeconds = wallSeconds;
  RunHooks& hooks = RunHooks::of(engine);
  stats.racerSeconds = hooks.raceRacerSeconds();
  // A store kept in memory on purpose (a replay, the editor's test races) has nothing to lose.
  stats.moneySaved = engine.prefs().stored() || engine.prefs().path().empty();
  return ResultJson(stats, hooks.race(engine), engine.prefs().GetInt("AllMoney", 0));
}

}  // namespace hr::app
