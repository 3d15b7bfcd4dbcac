/*
 * Gives the tube's cross-section at a distance along the track, and the point and normal at a
 * distance across its surface. TubeLayout picks and blends the shape from the level's sections;
 * TubeShape then maps the across value over floor, wall arc and, when closed, ceiling.
 */
#include "content/level/TubeShape.h"

#include <cmath>

#include "engine/math/Mathf.h"

using hr::Vector2;

namespace {
float radians(float degrees) { return degrees * hr::Mathf::Deg2Rad; }
}  // namespace

// Arc length, not height: floor half 2 and radius 4 at 180 degrees give 2 + 12.57 = 14.57.
float TubeShape::wallTop() const { return floorHalf + radius * radians(closed ? 180.f : wallDegrees); }

float TubeShape::reach() const { return closed ? wallTop() + floorHalf : wallTop(); }

Vector2 TubeShape::point(float across) const {
  const float side = across < 0.f ? -1.f : 1.f;
  // Anything farther out is held at the edge, or in a closed shape at the middle of the ceiling.
  const float u = std::fmin(std::fabs(across), reach());
  if (u <= floorHalf) return {across < 0.f ? -u : u, 0.f};
  if (u <= wallTop()) {
    const float a = (u - floorHalf) / radius;
    // With floor half 2 and radius 4, 8.28 across is 90 degrees up the arc: the point (6, 4).
    return {side * (floorHalf + radius * std::sin(a)), radius * (1.f - std::cos(a))};
  }
  // Along the ceiling, back toward the middle.
  return {side * (floorHalf - (u - wallTop())), 2.f * radius};
}

Vector2 TubeShape::normal(float across) const {
  const float side = across < 0.f ? -1.f : 1.f;
  const float u = std::fmin(std::fabs(across), reach());
  if (u <= floorHalf) return {0.f, 1.f};
  if (u <= wallTop()) {
    const float a = (u - floorHalf) / radius;
    // Points into the tube, turning from straight up at the floor's edge to straight down at the
    // ceiling.
    return {-side * std::sin(a), std::cos(a)};
  }
  return {0.f, -1.f};
}

TubeShape TubeLayout::roadShape() const {
  TubeShape s;
  s.radius = level_.radius;
  s.wallDegrees = level_.roadWall;
  // A racer off the top of a board comes down at most this far out: on the floor's edge.
  s.floorHalf = level_.floorWidth * 0.5f + 0.9f * level_.radius * std::sin(radians(level_.boardWall));
  return s;
}

const TubeSection* TubeLayout::sectionAt(float distance) const {
  for (const TubeSection& s : level_.sections)
    if (distance >= s.at && distance < s.at + s.length) return &s;
  return nullptr;
}

TubeShape TubeLayout::shapeAt(float distance) const {
  const TubeShape road = roadShape();
  const TubeSection* sec = sectionAt(distance);
  if (!sec) return road;
  TubeShape s = road;
  const float t = hr::Mathf::SmoothStep(0.f, 1.f, (distance - sec->at) / kMorph);
  s.floorHalf = hr::Mathf::Lerp(road.floorHalf, level_.floorWidth * 0.5f, t);
  s.wallDegrees = hr::Mathf::Lerp(road.wallDegrees, level_.boardWall, t);
  // Closes only when the blend is complete; until then a tunnel has the same shape as side boards.
  if (sec->kind == TubeSection::Kind::Tunnel && distance >= sec->at + kMorph) {
    s.closed = true;
    s.wallDegrees = 180.f;
  }
  return s;
}
