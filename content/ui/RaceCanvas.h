#pragma once
#include "engine/core/GameObject.h"

class PlayerSystem;

// The race's user interface: the ready screen (its hint lets taps through to start the
// race), the in-race display, the win and lose panels, and the joystick.
struct RaceCanvas {
  hr::GameObject* root = nullptr;

  static RaceCanvas Build(PlayerSystem* player);
};
