#pragma once
#include <memory>
#include <vector>

#include "content/scene/TrackPath.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

// Builds the road along a track path: the surface in pieces (layer and tag "Road"), the rails
// that keep racers on it, the snow banks beside it and the ravine floors under the jump gaps.
class RoadBuilder {
 public:
  RoadBuilder(const TrackPath& path, const LevelData& level) : path_(path), level_(level) {}

  // Creates everything under `parent`. Returns the road pieces.
  std::vector<hr::GameObject*> build(hr::Transform* parent);

  // The surface of samples [from, to] as one mesh (exposed for tests and tools).
  std::shared_ptr<hr::Mesh> surfaceMesh(int from, int to) const;
  std::shared_ptr<hr::Mesh> railMesh(int from, int to, float side) const;
  std::shared_ptr<hr::Mesh> bankMesh(int from, int to, float side) const;

  // Sample ranges of the road pieces: no piece spans a gap, and none starts on the run-up of
  // a jump, so a racer leaves one surface there and next touches road after the gap.
  std::vector<std::pair<int, int>> pieces() const;

 private:
  const TrackPath& path_;
  const LevelData& level_;
};
