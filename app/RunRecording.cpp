/*
 * Follows a run race by race: raceEnded adds each result to the set-up, updates the best money and
 * ghost held in Ghosts, and saves files, while finish writes what is left for the end. The set-up
 * doubles as the header being built, so a result must be stored before snapshot or GhostRace is
 * called. Once the recorder is full, results are still gathered but no replay is written.
 */
#include "app/RunRecording.h"

#include "content/run/RunHooks.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/replay/Ghosts.h"

namespace hr::app {
namespace {

// What a won race paid into the total; 0 for any other.
long paid(const nlohmann::ordered_json& r) {
  if (r.value("outcome", std::string()) != "win") return 0;
  return r.value("race_money", 0L) * r.value("multiplier", 1L);
}

}  // namespace

RunRecording::RunRecording(Engine& engine, Setup setup) : engine_(engine), setup_(std::move(setup)) {
  if (!setup_.replaying) recorder_ = engine_.addModule<ReplayRecorder>(engine_, RunHooks::poses(), setup_.timed);
  Ghosts::of(engine_).bestMoney = setup_.run.bestMoney;
}

ReplayData RunRecording::snapshot() const {
  ReplayData d = recorder_ ? recorder_->data() : ReplayData{};
  d.header = ReplayHeader(setup_.run);
  return d;
}

// A failure is only logged and the run goes on, whereas finish returns a failed --record to its
// caller.
void RunRecording::save(const std::string& path, const char* what) const {
  std::string error;
  if (!SaveReplay(path, snapshot(), error)) Debug::LogWarning(std::string("the ") + what + " was not saved: " + error);
}

void RunRecording::raceEnded(const nlohmann::ordered_json& result) {
  ++racesEnded_;
  Ghosts& ghosts = Ghosts::of(engine_);
  const bool whole = recorder_ && !recorder_->full();
  nlohmann::ordered_json r = result;
  r.erase("wall_seconds");  // the one key a replay cannot repeat
  if (whole && !recorder_->data().races.empty()) r["track"] = recorder_->data().races.size() - 1;
  setup_.run.results.push_back(r);
  const int index = static_cast<int>(setup_.run.results.size()) - 1;

  const long money = paid(r);
  // A lost race counts as 0, which would beat a starting best of -1, so the amount must also be
  // above zero. An equal amount keeps the older best.
  const bool best = money > 0 && money > ghosts.bestMoney;
  if (best) {
    ghosts.bestMoney = money;
    setup_.run.best = index;
  }
  const bool raceIt = ghosts.raceGhostNext;
  ghosts.raceGhostNext = false;
  // A replayed run leaves only here, after its best money has been updated.
  if (setup_.replaying || !whole) return;
  // The ghost of this race, for the races that follow.
  if (best || raceIt) {
    ghosts.race = GhostRace(recorder_->data(), setup_.run);
    ghosts.fixedDt = engine_.time().fixedDeltaTime;
    if (raceIt) ghosts.always = true;
  }
  // A pack's track may be another level under the same name: no best is kept of it.
  if (best && setup_.run.track.empty()) save(BestReplayPath(setup_.run.levelName, setup_.run.levelFile), "best race's replay");
  if (setup_.lastAtEachRace) save(LastReplayPath(), "race's replay");
}

bool RunRecording::finish(std::string& error) {
  if (setup_.replaying) return true;
  const bool whole = recorder_ && !recorder_->full();
  // With lastAtEachRace this was already written as each race ended. A run in which no race ended
  // leaves the earlier file alone.
  if (!setup_.lastAtEachRace && racesEnded_ > 0 && whole) save(LastReplayPath(), "race's replay");
  if (setup_.recordPath.empty()) return true;
  if (!whole) {
    error = setup_.recordPath + ": not written, the run was too long to record whole";
    return false;
  }
  return SaveReplay(setup_.recordPath, snapshot(), error);
}

}  // namespace hr::app
