#pragma once
#include "engine/core/GameObject.h"

class TubeRide;
class PlayerCtl;

// The tube ride's interface: the joystick, the ready screen (what to do, and the way back to
// the race), the coins and the clock while riding, and the result panel.
struct TubeCanvas {
  hr::GameObject* root = nullptr;

  // Builds it and wires it into `ride`; the joystick steers `player`.
  static TubeCanvas Build(PlayerCtl* player, TubeRide* ride);
};
