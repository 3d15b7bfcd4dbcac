#pragma once
#include "engine/core/GameObject.h"

namespace hr {
class CameraShaker;
}
class Blur;
class EnemySpawner;
class GameSettings;
class HalvesSteer;
class Joystick;
class ProgressStrip;

// What the player's settings change in a race scene, held by handle: the builder fills it,
// and each change on the settings screen applies again to what is on screen.
struct SceneSettings {
  hr::Ref<hr::CameraShaker> shaker;
  hr::Ref<Blur> blur;
  hr::Ref<Joystick> joystick;
  hr::Ref<HalvesSteer> halves;
  hr::Ref<ProgressStrip> strip;
  hr::Ref<EnemySpawner> spawner;
  hr::Ref<hr::GameObject> halvesHint;  // the ready screen's picture of the two halves
  hr::Ref<hr::GameObject> stickWords;  // the ready screen's words about the stick, which it replaces

  void apply(const GameSettings& s) const;
};
