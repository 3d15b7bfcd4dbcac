#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/replay/ReplayFile.h"

namespace hr {

// What the runner tells the race about ghosts, and what the race asks of it. A ghost only
// shows a recorded path: the race must play the same with or without one, so nothing here
// but `bestMoney` and `raceGhostNext` may change what the game does (and those are the same
// in a replay of the run).
//
// Lives on the engine as a module, like the run hooks: Ghosts::of(engine).
class Ghosts : public EngineModule {
 public:
  static Ghosts& of(Engine& engine) {
    if (auto* g = engine.module<Ghosts>()) return *g;
    return *engine.addModule<Ghosts>();
  }

  // The ghost the next race scene may show (null: none), and the physics step it was
  // recorded with.
  std::shared_ptr<const ReplayRace> race;
  float fixedDt = 0.02f;
  // Shown whatever the ready screen's setting says (--ghost, or the win panel's offer taken).
  bool always = false;
  // The most a race on this level has paid so far, -1 for none: a win paying more is a new best.
  long bestMoney = -1;
  // The win panel's offer taken: the next race follows the ghost of the one just won.
  bool raceGhostNext = false;
};

}  // namespace hr
