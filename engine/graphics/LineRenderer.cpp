/*
 * Holds the points of a polyline and hands them out in world space. SetPosition grows the list on
 * demand, worldPoints applies the transform and closes the loop, and bounds builds its box from
 * that result, so both follow the same rules.
 */
#include "engine/graphics/LineRenderer.h"

#include "engine/core/Transform.h"

namespace hr {

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index < 0) return;
  // Writing past the end lengthens the line: index 4 on a 2-point line leaves 5 points, with 2 and
  // 3 default-constructed.
  if (index >= positionCount()) positions.resize(static_cast<size_t>(index) + 1);
  positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::worldPoints() const {
  std::vector<Vector3> out;
  out.reserve(positions.size() + 1);
  for (const Vector3& p : positions) out.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
  // Two points are not closed, since the extra segment would only retrace the first.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

float LineRenderer::widthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
Color LineRenderer::colorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

Bounds LineRenderer::bounds() const {
  std::vector<Vector3> pts = worldPoints();
  if (pts.empty()) return Bounds(transform()->position(), Vector3::zero());
  Bounds b(pts[0], Vector3::zero());
  for (const Vector3& p : pts) b.Encapsulate(p);
  return b;
}

void LineRenderer::visit(FieldVisitor& v) {
  v("positions", positions);
  v("useWorldSpace", useWorldSpace);
  v("loop", loop);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
}

}  // namespace hr
