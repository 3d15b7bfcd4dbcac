#pragma once
#include <functional>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hr {

// Where the player's racer stands after a physics step, for recordings and ghosts.
struct RacerPose {
  Vector3 pos;
  Quaternion rot;
  bool moving = false;  // the race has begun for it
};

// Asks the game for the racer's pose; empty while no race is up. The engine knows no racer,
// so whoever builds the recorder or the player hands this in (the app: RunHooks::racerPose).
using PoseSource = std::function<std::optional<RacerPose>(Engine&)>;

}  // namespace hr
