#include "app/RaceResults.h"

#include "app/ResultJson.h"
#include "content/run/RunHooks.h"
#include "engine/services/AnalyticsService.h"

namespace hr::app {

RaceResults::RaceResults(Engine& engine, uint64_t seed, std::ostream* out, Clock::time_point start)
    : engine_(engine), seed_(seed), out_(out), start_(start) {}

bool RaceResults::raceUp() const {
  return RunHooks::of(engine_).race(engine_).has_value();
}

bool RaceResults::afterFrame() {
  const int scene = engine_.activeScene().handle;
  if (engine_.loadingScene().empty() || scene == reported_ || !raceUp()) return false;
  reported_ = scene;
  ++ended_;
  raceStart_ = engine_.time().time;
  // The payment is stored before the reload starts; written out here in any case, then read
  // back with what other games sharing the file added, so the total is the stored one. The
  // race scene writes nothing more before it goes.
  engine_.prefs().Save();
  engine_.prefs().refresh();
  print();
  // The player's own statistics, when they keep them (off by default; kept on this machine).
  if (auto* stats = engine_.module<AnalyticsService>())
    stats->Record("race_end", ResultJson(engine_, seed_, std::chrono::duration<double>(Clock::now() - start_).count()));
  return true;
}

void RaceResults::atExit() {
  if (raceUp() ? engine_.activeScene().handle != reported_ : !printed_) print();
}

void RaceResults::print() {
  printed_ = true;
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  last_ = ResultJson(engine_, seed_, wall);
  if (out_) *out_ << last_.dump() << std::endl;
}

}  // namespace hr::app
