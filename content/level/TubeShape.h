#pragma once
#include "content/level/TubeLevel.h"
#include "engine/math/Vector3.h"

// The tube track's cross-section at one place, in its own plane: x across the track (+ to
// the right of travel), y up from the floor. A flat floor of half-width `floorHalf`, then on
// each side a wall curving up as an arc of `radius` through `wallDegrees`; a closed shape (a
// tunnel) has its arcs meet a ceiling as wide as the floor, 2 × radius overhead.
struct TubeShape {
  float floorHalf = 2.f;
  float radius = 4.f;
  float wallDegrees = 30.f;
  bool closed = false;

  // Where the surface is, and its normal (into the tube), `across` units over the surface
  // from the centre line: on the floor first, then up the wall, then along the ceiling.
  hr::Vector2 point(float across) const;
  hr::Vector2 normal(float across) const;
  // The furthest `across` on either side: the top of the wall, or the middle of the ceiling.
  float reach() const;
  // How far across the wall's top lies, without the ceiling.
  float wallTop() const;
};

// The shape of the whole track: plain road, with its low walls and a floor wide enough to
// land on from the top of a side board, and the sections. The walls rise into a section over
// its first kMorph units and drop back to the road's at its end, so a racer that rides the
// wall off the end of a board flies and lands on road.
class TubeLayout {
 public:
  static constexpr float kMorph = 10.f;

  explicit TubeLayout(const TubeLevelData& level) : level_(level) {}
  TubeShape roadShape() const;
  TubeShape shapeAt(float distance) const;
  // The section at a distance, or none on plain road.
  const TubeSection* sectionAt(float distance) const;

 private:
  const TubeLevelData& level_;
};
