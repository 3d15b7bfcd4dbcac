#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/replay/RacerPose.h"

namespace hr {

// Keys with their values, in the order they are written: what a scene adds to a trace line
// or to the result object. Numbers go out as given, so round floats first (ShortestDecimal).
using RunFields = nlohmann::ordered_json;

// The race's part of the result object. The money total is not here: the runner reads it
// from the prefs key "AllMoney" so it is right with or without a race.
struct RaceResult {
  std::string outcome = "running";  // "win", "lose" or "running"
  int rank = 0;
  int knockouts = 0;
  int raceMoney = 0;
  int multiplier = 1;  // the board multiplier; 1 until a board decides it
  bool panelShown = false;  // the win or lose panel is up, waiting for the player
  // The scene's own result keys, written after the fixed ones in this order.
  RunFields extra = RunFields::object();
};

// The seams through which the game tells the runner about the race without the runner
// knowing a game class. The content code fills them (usually while registering its scenes);
// the runner reads them. Each scene adds its own hooks, so a new scene brings its keys
// without touching another's; a hook whose scene is not up answers nothing.
//
// Lives on the engine as a module, so each engine (each test) has its own hooks:
//   RunHooks::of(engine).trace.push_back([](hr::Engine& e, hr::RunFields& line) {...});
class RunHooks : public EngineModule {
 public:
  explicit RunHooks(Engine& engine) : engine_(engine) {}

  // Trace keys, once per physics step: each hook, in the order added, appends its keys to
  // the line between `t` and `scene`. With nothing appended the line is `t` and `scene`.
  using TraceHook = std::function<void(Engine&, RunFields& line)>;
  // The race's outcome so far, read each frame and when the run ends; empty while its
  // scene is not up.
  using ResultHook = std::function<std::optional<RaceResult>(Engine&)>;

  std::vector<TraceHook> trace;
  // The first hook with a race up answers.
  std::vector<ResultHook> result;
  // The player's racer after each physics step, for recordings and ghosts; the first hook
  // with a race up answers. Reads only: a run must go the same with or without it.
  std::vector<PoseSource> pose;
  // How many racers each scene simulates right now (the player's, the living opponents,
  // the traffic cars); summed, and 0 while no race is up. Racer-seconds are counted with it.
  std::vector<std::function<int(Engine&)>> racers;
  // Makes the bot finger for --autopilot: a source of pointer events like a real touch.
  std::function<std::shared_ptr<InputSource>(Engine&)> autopilot;

  // The trace keys of this step, appended to `line`.
  void traceKeys(Engine& engine, RunFields& line) const {
    for (const TraceHook& h : trace) h(engine, line);
  }
  // The race now, or empty when no scene has one up.
  std::optional<RaceResult> race(Engine& engine) const {
    for (const ResultHook& h : result)
      if (auto r = h(engine)) return r;
    return std::nullopt;
  }
  // The player's racer now, or empty when no scene has a race up.
  std::optional<RacerPose> racerPose(Engine& engine) const {
    for (const PoseSource& h : pose)
      if (auto p = h(engine)) return p;
    return std::nullopt;
  }
  // racerPose as a source for the engine's recorder and replay player.
  static PoseSource poses() {
    return [](Engine& e) -> std::optional<RacerPose> {
      const auto* h = e.module<RunHooks>();
      return h ? h->racerPose(e) : std::nullopt;
    };
  }
  int racerCount(Engine& engine) const {
    int n = 0;
    for (const auto& h : racers) n += h(engine);
    return n;
  }

  // Racer-seconds: every physics step adds its length times the racers counted in it. The
  // race's count starts again with each scene; the run's goes on across them. Every figure
  // of racer-seconds (the result object, the benchmarks) is this one.
  double raceRacerSeconds() const { return race_; }
  double runRacerSeconds() const { return run_; }
  void fixedStep(float dt) override;

  // The engine's hooks, added on first use.
  static RunHooks& of(Engine& engine) {
    if (auto* h = engine.module<RunHooks>()) return *h;
    return *engine.addModule<RunHooks>(engine);
  }

 private:
  Engine& engine_;
  int scene_ = 0;  // handle of the scene the race's count belongs to
  double race_ = 0.0, run_ = 0.0;
};

}  // namespace hr
