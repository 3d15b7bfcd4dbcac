#pragma once
#include "content/level/TubeLevel.h"
#include "content/level/TubeShape.h"
#include "content/scene/TrackPath.h"

// The tube track as the scene, the bot and the run hooks read it: the level, its centre
// line with frames every waypoint spacing, and the cross-section along it.
struct TubeModel {
  explicit TubeModel(TubeLevelData lv);
  TubeModel(const TubeModel&) = delete;
  TubeModel& operator=(const TubeModel&) = delete;

  TubeLevelData level;
  TrackPath path;
  TubeLayout layout{level};

  // The world point `across` units over the surface from the centre line at `distance`, and
  // the surface normal there.
  hr::Vector3 surfacePoint(float distance, float across) const;
  hr::Vector3 surfaceNormal(float distance, float across) const;

  // Where a world point lies on the track, from a sample index near it: the distance from the
  // start, the sideways offset from the centre line and the height over the floor's plane.
  struct Place {
    float distance = 0.f;
    float x = 0.f;
    float y = 0.f;
  };
  Place placeOf(hr::Vector3 p, int nearIndex) const;
  // The `across` of the surface point nearest to (x, y) in the cross-section at `distance`.
  float acrossOf(float distance, float x, float y) const;
};
