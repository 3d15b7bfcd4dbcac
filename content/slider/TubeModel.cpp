#include "content/slider/TubeModel.h"

#include <algorithm>
#include <cmath>

using hr::Vector3;

namespace {

LevelData centreLine(const TubeLevelData& lv) {
  LevelData d;
  d.controlPoints = lv.controlPoints;
  d.slices = lv.slices;
  d.waypointSpacing = lv.waypointSpacing;
  d.maxBank = 0.f;  // the tube's walls take the curves; its floor stays level across
  return d;
}

}  // namespace

TubeModel::TubeModel(TubeLevelData lv) : level(std::move(lv)), path(TrackPath::Build(centreLine(level))) {}

Vector3 TubeModel::surfacePoint(float distance, float across) const {
  const TrackFrame f = path.frameAt(distance);
  const hr::Vector2 p = layout.shapeAt(distance).point(across);
  return f.at(p.x, p.y);
}

Vector3 TubeModel::surfaceNormal(float distance, float across) const {
  const TrackFrame f = path.frameAt(distance);
  const hr::Vector2 n = layout.shapeAt(distance).normal(across);
  return (f.side * n.x + f.normal * n.y).normalized();
}

TubeModel::Place TubeModel::placeOf(Vector3 p, int nearIndex) const {
  const auto& s = path.samples();
  Place out;
  if (s.empty()) return out;
  // The sample whose cross-section plane the point is nearest, searched from the hint on.
  int i = std::clamp(nearIndex, 0, static_cast<int>(s.size()) - 1);
  auto ahead = [&](int k) { return Vector3::Dot(p - s[static_cast<size_t>(k)].position, s[static_cast<size_t>(k)].dir); };
  while (i + 1 < static_cast<int>(s.size()) && ahead(i + 1) > 0.f) ++i;
  while (i > 0 && ahead(i) < 0.f) --i;
  out.distance = path.spacing() * static_cast<float>(i) + std::max(0.f, ahead(i));
  const TrackFrame g = path.frameAt(out.distance);
  out.x = Vector3::Dot(p - g.position, g.side);
  out.y = Vector3::Dot(p - g.position, g.normal);
  return out;
}

float TubeModel::acrossOf(float distance, float x, float y) const {
  const TubeShape shape = layout.shapeAt(distance);
  // The surface is a few flat and round pieces; a fine search along it is plenty for a bot.
  const float reach = shape.reach();
  float best = 0.f, bestD = 1e30f;
  for (int k = -200; k <= 200; ++k) {
    const float a = reach * static_cast<float>(k) / 200.f;
    const hr::Vector2 q = shape.point(a);
    const float d = (q.x - x) * (q.x - x) + (q.y - y) * (q.y - y);
    if (d < bestD) {
      bestD = d;
      best = a;
    }
  }
  return best;
}
