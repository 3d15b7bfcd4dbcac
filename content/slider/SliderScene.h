#pragma once
#include <memory>
#include <optional>

#include "content/level/TubeLevel.h"
#include "engine/core/Engine.h"

// Builds the tube ride from a tube level: lights and sky, the track with its volumes and
// waypoints, the coins, the racer and its camera, the interface and the ride around them.
// Two steps of similar cost (the track, then the rest) for an asynchronous load.
hr::SceneRegistry::Steps SliderSceneSteps(std::shared_ptr<const TubeLevelData> level);

// Registers "SliderScene" and its part of the runner's hooks: its trace keys and result, and
// a bot finger that rides it (the race's bot, registered before, keeps the race). Without a
// level the scene loads the default tube track when it is built.
void RegisterSliderScene(hr::Engine& engine, std::optional<TubeLevelData> level = std::nullopt);
