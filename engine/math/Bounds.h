/*
 * Small geometric value types for boxes, rays and 2D rectangles. Bounds stores center and half
 * size, and derives its corners on demand; growing a box goes through SetMinMax, which converts
 * corners back to that form.
 */
#pragma once
#include "engine/math/Vector3.h"

namespace hr {

// Axis-aligned box by center and extents (half size).
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  // Takes the full size, not the extents: a size of 4 is stored as 2.
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vector3 mn, Vector3 mx) {
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
  }
  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // Extents come first because the center is derived from them: min 2 and max 6 give extents 2,
  // center 4. The corners are not sorted, so mn must not exceed mx on any axis.
  void SetMinMax(Vector3 mn, Vector3 mx) {
    extents = (mx - mn) * 0.5f;
    center = mn + extents;
  }
  void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  // Two opposite corners are enough, since the box is axis-aligned.
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  bool Contains(Vector3 p) const {
    Vector3 a = min(), c = max();
    return p.x >= a.x && p.x <= c.x && p.y >= a.y && p.y <= c.y && p.z >= a.z && p.z <= c.z;
  }
  // Boxes overlap only if their ranges meet on all three axes; touching faces count.
  bool Intersects(const Bounds& b) const {
    Vector3 a = min(), c = max(), d = b.min(), e = b.max();
    return a.x <= e.x && c.x >= d.x && a.y <= e.y && c.y >= d.y && a.z <= e.z && c.z >= d.z;
  }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Ray() = default;
  // Normalizing makes GetPoint's `distance` a length in world units; assigning `direction`
  // directly skips this step.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

}  // namespace hr
