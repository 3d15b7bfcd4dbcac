#pragma once
#include "content/scene/TrackPath.h"
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"

// Keeps every racer in the playable world. Walls rise over the rails, unseen, high enough
// that no flight off a pad or a drift carries a racer over the edge of the road; along the
// gaps of the jump tracks they are sheets of ice a player can see. What still leaves (a
// racer falling into a gap or under the track, or off the mountainside) meets a volume
// tagged "Stone" and is knocked out as by an obstacle.
class WorldBounds {
 public:
  static constexpr float kWallHeight = 25.f;  // over the rail: above the highest pad flight
  static constexpr float kFloorDepth = 6.f;   // the catching volumes start this far under the road

  WorldBounds(const TrackPath& path, const LevelData& level) : path_(path), level_(level) {}

  // `pieces`: the road pieces' sample ranges (RoadBuilder::pieces), whose rails get walls.
  void build(hr::Transform* parent, const std::vector<std::pair<int, int>>& pieces) const;

 private:
  std::shared_ptr<hr::Mesh> wallMesh(int from, int to, float side, float bottom, float top) const;
  void catchers(hr::Transform* parent) const;

  const TrackPath& path_;
  const LevelData& level_;
};
