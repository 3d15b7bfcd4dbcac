#pragma once
#include <optional>

#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"

// Registers the game's scenes ("LoadScene", "MainScene") and fills the runner's hooks: the
// racer's trace fields, the race result and the autopilot finger. Without a level the race
// scene loads the default level file when it is built.
void RegisterGameScenes(hr::Engine& engine, std::optional<LevelData> level = std::nullopt);
