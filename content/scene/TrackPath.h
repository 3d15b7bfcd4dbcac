#pragma once
#include <vector>

#include "content/level/LevelFile.h"
#include "engine/math/Quaternion.h"

// A point of the road's centre line with the road's frame there.
struct TrackFrame {
  hr::Vector3 position;  // on the road surface
  hr::Vector3 dir;       // unit direction of the race
  hr::Vector3 normal;    // unit surface normal (banked in curves)
  hr::Vector3 side;      // unit vector across the road, to the right of the race
  // The point `across` units to the right and `above` units over the surface.
  hr::Vector3 at(float across, float above = 0.f) const { return position + side * across + normal * above; }
  // The waypoint convention: right axis along the race, forward axis the surface normal.
  hr::Quaternion waypointRotation() const;
  // Upright along the race: forward along it, up the surface normal.
  hr::Quaternion rotation() const;
};

// The road sampled at even spacing along its length, from the level's control points.
class TrackPath {
 public:
  static TrackPath Build(const LevelData& level);

  const std::vector<TrackFrame>& samples() const { return samples_; }
  float spacing() const { return spacing_; }
  float length() const { return samples_.empty() ? 0.f : spacing_ * static_cast<float>(samples_.size() - 1); }
  // The frame at a distance from the start, between samples by interpolation (clamped).
  TrackFrame frameAt(float distance) const;
  int indexAt(float distance) const;
  // No road surface at this sample (the gap of a jump track).
  bool isGap(int i) const { return gap_[static_cast<size_t>(i)]; }
  // The stretches without road, from the jump tracks.
  struct Gap {
    float from, to;
  };
  const std::vector<Gap>& gaps() const { return gaps_; }

 private:
  std::vector<TrackFrame> samples_;
  std::vector<bool> gap_;
  std::vector<Gap> gaps_;
  float spacing_ = 4.f;
};
