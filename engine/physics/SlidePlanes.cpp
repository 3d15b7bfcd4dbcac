#include "engine/physics/SlidePlanes.h"

namespace hr {
namespace {

// Leaks into a plane this much smaller than the motion are rounding, not a collision.
constexpr float kTolerance = 1e-4f;

}  // namespace

void SlidePlanes::add(Vector3 n) {
  // The same surface again (or a facet of it at almost the same angle) replaces itself.
  for (int i = 0; i < count_; ++i)
    if (Vector3::Dot(planes_[i], n) > 0.9999f) {
      planes_[i] = n;
      return;
    }
  if (count_ == kMax) {
    for (int i = 1; i < kMax; ++i) planes_[i - 1] = planes_[i];
    --count_;
  }
  planes_[count_++] = n;
}

// Of the clear candidates, the longest is the projection of v onto the clear region (each
// candidate is v projected onto a plane or a line, so keeping the most of v is being
// nearest to it). Taking the first clear one instead can pick the crease of two nearly
// equal facets of one surface, a sliver pointing backwards, while the crease of that
// surface and a rail beside it carries the move on.
Vector3 SlidePlanes::slide(Vector3 v) const {
  if (clearOfAll(v, -1, -1, 0.f)) return v;
  Vector3 best;
  float bestKeep = 0.f;
  int bestA = -1, bestB = -1;
  auto consider = [&](Vector3 c, int a, int b) {
    float keep = Vector3::Dot(c, v);
    if (keep > bestKeep && clearOfAll(c, a, b, kTolerance)) {
      best = c;
      bestKeep = keep;
      bestA = a;
      bestB = b;
    }
  };
  for (int i = 0; i < count_; ++i) {
    float into = Vector3::Dot(v, planes_[i]);
    if (into < 0.f) consider(v - planes_[i] * into, i, -1);
  }
  for (int i = 0; i < count_; ++i)
    for (int j = i + 1; j < count_; ++j) {
      Vector3 d = Vector3::Cross(planes_[i], planes_[j]);
      float len = d.magnitude();
      if (len < 1e-4f) continue;
      d /= len;
      consider(d * Vector3::Dot(d, v), i, j);
    }
  return bestA < 0 ? Vector3::zero() : pushOff(best, bestA, bestB);
}

bool SlidePlanes::clearOfAll(Vector3 c, int a, int b, float tolerance) const {
  float tol = -tolerance * c.magnitude();
  for (int k = 0; k < count_; ++k)
    if (k != a && k != b && Vector3::Dot(c, planes_[k]) < tol) return false;
  return true;
}

// A motion exactly along a touched plane may read as into it after rounding; a hair away
// keeps the next sweep from stopping on it at once.
Vector3 SlidePlanes::pushOff(Vector3 c, int a, int b) const {
  float hair = kTolerance * c.magnitude();
  c += planes_[a] * hair;
  if (b >= 0) c += planes_[b] * hair;
  return c;
}

}  // namespace hr
