#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

// Keys of an object in the file that the game does not read, each with its value as compact
// JSON text, sorted by key: a level written back keeps them.
using LevelExtraKeys = std::vector<std::pair<std::string, std::string>>;

// One prop placed along the track by distance from the start (units of road length).
struct LevelProp {
  std::string type;    // "speedPad", "jumpTrack", "jumpPad", "flipPad", "snowMount", "coins",
                       // "weatherZone", "effectZone", "car", "stone", "stopSpawn"
  float at = 0.f;      // start distance
  float length = 0.f;  // extent along the track (gaps, mounts, coin lines, zones)
  float offset = 0.f;  // sideways offset from the centre line, + to the right of the race
  float height = 0.f;  // jump-track apex above the road
  float accTime = 5.f, accSpeed = 70.f;
  int jumpGravity = -40, jumpFallSpeed = 50;
  float spacing = 6.f;  // coins: distance between two coins
  bool drive = false;   // car: drives up the track toward the racers, or stands parked
  float speed = 8.f;    // car: its top speed, units per second
  LevelExtraKeys extraKeys;

  bool operator==(const LevelProp&) const = default;
};

// The data a race scene is built from.
struct LevelData {
  std::string name;
  std::vector<hr::Vector3> controlPoints;  // the path through the mountain, in race order
  int slices = 8;                          // curve points inserted between two control points
  float waypointSpacing = 4.f;
  float roadWidth = 14.f;
  float railHeight = 1.2f;
  float maxBank = 10.f;          // degrees of banking in the tightest curves
  float startDistance = 12.f;    // where the racer waits
  int opponents = 8;             // placed on the start grid
  std::vector<LevelProp> props;
  // The multipliers of the run-out's numbered boards, in order along it.
  std::vector<int> scoreBoards = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  LevelExtraKeys extraKeys;      // top level
  LevelExtraKeys roadExtraKeys;  // in "road"

  bool operator==(const LevelData&) const = default;
};

// Either the level or one line that names the file and what is wrong with it. A level that
// loads may come with warnings, one line each naming the file: keys the game does not read,
// with the known key a typo most likely meant.
struct LevelLoad {
  std::optional<LevelData> level;
  std::string error;
  std::vector<std::string> warnings;
};

LevelLoad LoadLevelFile(const std::string& path);
// Parses level text; `source` names it in errors.
LevelLoad ParseLevel(const std::string& text, const std::string& source);
// The level file used when none is given: levels/default.json beside the build or source tree.
std::string DefaultLevelPath();
