#pragma once
#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"

// Builds the race scene from a level: lights and sky, the waypoints, the road and its props,
// the racer, the camera, the user interface, the spawner and the sound manager.
void BuildMainScene(hr::Engine& engine, const LevelData& level);
// The same in three steps of similar cost (the track, the interface, the field and sound),
// for an asynchronous load to spread over frames.
// `level` must outlive the steps.
hr::SceneRegistry::Steps MainSceneSteps(const LevelData& level);
