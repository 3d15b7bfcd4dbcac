#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/math/Vector3.h"

namespace hr {

// What one trace line says about the race: the player's racer, then the field (keys in this
// order on every line).
struct RacerTrace {
  Vector3 pos;
  float speed = 0.f;     // moveSpeed
  float maxSpeed = 0.f;  // maxMoveSpeed
  int wayIndex = 0;      // curWayIndex
  float lane = 0.f;      // across the road from its centre line, positive to the right
  int rank = 0;          // curRank
  bool startMove = false;
  bool inJump = false;
  bool getJump = false;
  bool inFlip = false;
  bool inAccelerate = false;
  bool isDie = false;
  bool isFinish = false;
  bool getScoreBoard = false;
  int opponents = 0;  // living opponents in the scene
  int knockouts = 0;  // knock-outs so far
};

// The race's part of the result object. The money total is not here: the runner reads it
// from the prefs key "AllMoney" so it is right with or without a race.
struct RaceResult {
  std::string outcome = "running";  // "win", "lose" or "running"
  int rank = 0;
  int knockouts = 0;
  int raceMoney = 0;
  int multiplier = 1;  // the board multiplier; 1 until a board decides it
  bool panelShown = false;  // the win or lose panel is up, waiting for the player
};

// The seams through which the game tells the runner about the race without the runner
// knowing a game class. The game/content code fills them (usually while registering its
// scenes); the runner reads them. A hook left empty, or returning nothing, means "no race
// here": trace lines then carry only `t` and `scene`, and the result keeps the defaults.
//
// Lives on the engine as a module, so each engine (each test) has its own hooks:
//   RunHooks::of(engine).trace = [](hr::Engine& e) -> std::optional<hr::RacerTrace> {...};
class RunHooks : public EngineModule {
 public:
  // The player's racer, once per physics step; empty while no race scene is loaded.
  std::function<std::optional<RacerTrace>(Engine&)> trace;
  // The race's outcome so far, read when the run ends; empty while no race scene is loaded.
  std::function<std::optional<RaceResult>(Engine&)> result;
  // How many racers the race simulates right now: the player's, the living opponents and
  // the traffic cars (benchmarks count racer-seconds with it); 0 while no race is loaded.
  std::function<int(Engine&)> racers;
  // Makes the bot finger for --autopilot: a source of pointer events like a real touch.
  std::function<std::shared_ptr<InputSource>(Engine&)> autopilot;

  // The engine's hooks, added on first use.
  static RunHooks& of(Engine& engine) {
    if (auto* h = engine.module<RunHooks>()) return *h;
    return *engine.addModule<RunHooks>();
  }
};

}  // namespace hr
