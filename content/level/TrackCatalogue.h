#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"

// The track a race is run on when none is chosen.
inline constexpr const char* kDefaultTrack = "default";

// One track a race can be run on.
struct RaceTrack {
  std::string id;    // the level's file name without ".json": "default", "practice", "alps"
  std::string name;  // the level's own "name"
  bool fromPack = false;
};

// The raceable tracks: the built-in levels (levels/*.json) and the levels of the registered
// track pack, by id; a pack's track of a built-in id stands in its place, as loading it does.
// The track choice lists these.
std::vector<RaceTrack> RaceableTracks();

// The level of track `id` through AssetBundleMgr::Load: the pack's when the pack has it,
// else the built-in one; null when neither does.
std::shared_ptr<LevelData> LoadTrack(const std::string& id);

// Whether the registered pack has track `id`.
bool TrackInPack(const std::string& id);

// `--level pack:NAME` names the registered pack's track NAME: NAME, or empty for a level file.
std::string PackTrackArgument(const std::string& level);
