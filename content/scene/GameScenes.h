#pragma once
#include <optional>

#include <string>

#include "content/level/LevelFile.h"
#include "content/level/TrackCatalogue.h"
#include "engine/core/Engine.h"

// Registers the game's scenes ("LoadScene", "MainScene") and fills the runner's hooks: the
// racer's trace fields, the race result and the autopilot finger. Without a level the race
// scene loads the default level file when it is built.
// Without a level, each race loads track `track` (a built-in level or a track pack's, see
// TrackCatalogue) when its scene is built. Also sets up the game's data assets and the track
// packs kept on this machine (RegisterTrackAssets).
void RegisterGameScenes(hr::Engine& engine, std::optional<LevelData> level = std::nullopt,
                        std::string track = kDefaultTrack);
