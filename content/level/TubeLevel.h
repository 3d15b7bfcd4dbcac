#pragma once
#include <optional>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"
#include "engine/math/Vector3.h"

// A stretch of the tube track that is not plain road, by distance from the start.
struct TubeSection {
  enum class Kind { Boards, Tunnel };
  Kind kind = Kind::Boards;  // "boards": the walls rise into side boards; "tunnel": they close
  float at = 0.f;
  float length = 0.f;
};

// A line of coins along the track, `across` units over the surface from the centre line
// (+ to the right), so a line high on a wall follows the wall's curve.
struct TubeCoins {
  float at = 0.f;
  float length = 0.f;
  float across = 0.f;
  float spacing = 3.f;
};

// The data the tube ride is built from. The cross-section is a flat floor between two walls
// that curve up as arcs of `radius`: on the road they rise `roadWall` degrees, on side boards
// `boardWall` degrees, and in tunnels they close overhead.
struct TubeLevelData {
  std::string name;
  std::vector<hr::Vector3> controlPoints;
  int slices = 8;
  float waypointSpacing = 2.f;
  float floorWidth = 4.f;
  float radius = 4.f;
  float roadWall = 30.f;
  float boardWall = 78.f;
  float maxSpeed = 18.f;  // the racer's cap, units per second
  float startDistance = 6.f;
  std::vector<TubeSection> sections;
  std::vector<TubeCoins> coins;

  float length = 0.f;  // of the sampled centre line, worked out by the reader

  // The finish line: the end of the track less the run-out where the racer glides to a stop.
  float finishDistance() const { return length - kRunOut; }
  static constexpr float kRunOut = 40.f;
};

struct TubeLevelLoad {
  std::optional<TubeLevelData> level;
  std::string error;
};

TubeLevelLoad LoadTubeLevelFile(const std::string& path);
TubeLevelLoad ParseTubeLevel(const std::string& text, const std::string& source);
// levels/tube/glacier.json beside the build or source tree.
std::string DefaultTubeLevelPath();
