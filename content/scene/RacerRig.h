#pragma once
#include "content/scene/TrackPath.h"
#include "engine/core/GameObject.h"

class PlayerSystem;

// The player's racer: a round character on a character controller, with its body trigger,
// the rear collider "Rear", two hands, the crown, the ray point, the explosion point and the
// camera anchors under one parent that moves with it.
struct RacerRig {
  // The player's colour, on the racer and on its marks in the interface: no opponent has it.
  static constexpr uint32_t kColour = 0xf03e3e;

  hr::GameObject* root = nullptr;
  PlayerSystem* player = nullptr;
  hr::Transform* anchors = nullptr;  // parent of idlePos, idlePos_Standard, jumpPos, flipPos, ...

  static RacerRig Build(const TrackFrame& start, hr::Transform* wayPoints);
};
