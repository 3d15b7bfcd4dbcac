#pragma once
#include "content/scene/TrackPath.h"
#include "engine/core/GameObject.h"

// Places the level's props along the road by distance: pads, jump tracks, snow mounts, coin
// lines, weather and effect zones, traffic cars, stones, the stop-spawning zone, and the trees
// of the mountainside.
class PropBuilder {
 public:
  PropBuilder(const TrackPath& path, const LevelData& level) : path_(path), level_(level) {}
  void build(hr::Transform* parent);
  // One prop, and the trees of the mountainside, apart (the editor builds them one by one);
  // `carIndex` counts the level's cars before this one, which picks its look.
  void buildProp(const LevelProp& p, hr::Transform* parent, int carIndex);
  void trees(hr::Transform* parent);

  // The guide points of a jump track over the gap [at, at + length], apex `height` above
  // the road line: the flight path from the run-up to the road beyond.
  std::vector<hr::Vector3> jumpGuidePoints(const LevelProp& jump) const;

 private:
  void speedPad(const LevelProp& p, hr::Transform* parent);
  void pad(const LevelProp& p, hr::Transform* parent, bool flip);
  void jumpTrack(const LevelProp& p, hr::Transform* parent);
  void snowMount(const LevelProp& p, hr::Transform* parent);
  void coins(const LevelProp& p, hr::Transform* parent);
  void zone(const LevelProp& p, hr::Transform* parent, bool weather);
  void stone(const LevelProp& p, hr::Transform* parent);
  void stopSpawn(const LevelProp& p, hr::Transform* parent);

  const TrackPath& path_;
  const LevelData& level_;
};
