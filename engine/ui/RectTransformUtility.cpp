#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace hr {
namespace {

bool underOverlayCanvas(const RectTransform* rt) {
  for (Transform* t = const_cast<RectTransform*>(rt); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return true;
  return false;
}

// Where the ray from the screen point meets the rect's plane, as (a, b) along the rect's
// local x and y axes. Solving against the axes (not inverting the matrix) copes with any
// rotation and fails cleanly for a rect scaled flat.
bool hitPlane(RectTransform* rt, Vector2 screenPoint, const Camera* cam, Vector3& world, Vector2& local) {
  rt->syncChain();
  Vector3 o = rt->TransformPoint({0, 0, 0});
  Vector3 ux = rt->TransformVector({1, 0, 0});
  Vector3 uy = rt->TransformVector({0, 1, 0});
  Vector3 n = Vector3::Cross(ux, uy);
  if (n.sqrMagnitude() < 1e-20f) return false;

  Vector3 from{screenPoint.x, screenPoint.y, 0}, dir{0, 0, 1};
  bool line = true;  // overlay: the pixel's whole line, either side of the plane
  if (cam && !underOverlayCanvas(rt)) {
    Ray r = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    from = r.origin;
    dir = r.direction;
    line = false;
  }
  float denom = Vector3::Dot(dir, n);
  if (std::fabs(denom) < 1e-12f) return false;
  float t = Vector3::Dot(o - from, n) / denom;
  if (!line && t < 0.f) return false;
  world = from + dir * t;

  Vector3 d = world - o;
  float xx = Vector3::Dot(ux, ux), xy = Vector3::Dot(ux, uy), yy = Vector3::Dot(uy, uy);
  float det = xx * yy - xy * xy;
  if (std::fabs(det) < 1e-20f) return false;
  float dx = Vector3::Dot(d, ux), dy = Vector3::Dot(d, uy);
  local = {(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det};
  return true;
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  Vector3 world;
  if (!rect) return false;
  return hitPlane(rect, screenPoint, cam, world, localPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  Vector2 local;
  if (!rect) return false;
  return hitPlane(rect, screenPoint, cam, worldPoint, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, const Camera* cam) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
  return rect->rect().Contains(local.x, local.y);
}

}  // namespace hr
