#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "content/slider/TubeModel.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"

// Builds the tube track of a model: its surface in pieces on the "Road" layer (what the
// racer's probe finds), drawn with an outer shell and a rim, the volumes that tell the racer
// where it is ("Road" over the floor, "Slider" over the side boards' walls, "Suidao" through
// each tunnel), the waypoints, and the start and finish gates.
class TubeTrack {
 public:
  explicit TubeTrack(const TubeModel& model) : model_(model) {}

  struct Built {
    hr::GameObject* root = nullptr;
    hr::GameObject* wayPoints = nullptr;
    hr::Transform* finishLine = nullptr;  // at the finish, forward along the track
  };
  Built build();

  // The surface pieces, as distance ranges along the track: none spans a change of shape that
  // is not smooth (a section's end, a tunnel closing), so each ends with its own shape.
  std::vector<std::pair<float, float>> pieces() const;
  // The inner surface of a piece, as the probe meets it.
  std::shared_ptr<hr::Mesh> surfaceMesh(float from, float to) const;

 private:
  // The distances of a piece's rows: its ends and the samples between.
  std::vector<float> rows(float from, float to) const;
  std::shared_ptr<hr::Mesh> drawnMesh(float from, float to) const;
  std::shared_ptr<hr::Mesh> banksMesh(float from, float to) const;
  void volumes(hr::Transform* parent) const;
  void gates(hr::Transform* parent, Built& out) const;

  const TubeModel& model_;
};
