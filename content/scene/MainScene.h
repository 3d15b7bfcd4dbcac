#pragma once
#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"

// Builds the race scene from a level in three steps of similar cost, for a load to spread
// over frames: the track (lights and sky, the waypoints, the road and its props, the racer,
// the camera), the user interface, then the spawner and the sound manager. `level` must
// outlive the steps.
hr::SceneRegistry::Steps MainSceneSteps(const LevelData& level);
