#include "engine/physics/detail/CapsuleSweep.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

// The capsule's centre point travels p0 + d * t. Each feature pair of capsule and triangle
// becomes a simple shape that point must not enter; the earliest entry over all of them is
// the first contact. Each test keeps the earlier of its hit and `best`.
struct Ray {
  btVector3 p0, d;
  CapsuleSweepHit& best;
  bool found = false;

  void take(btScalar t, const btVector3& n) {
    if (t < 0) t = 0;
    if (t >= best.t) return;
    btScalar len = n.length();
    if (len < btScalar(1e-9)) return;
    btVector3 nn = n / len;
    if (nn.dot(d) >= 0) return;  // moving away from or along it
    best.t = t;
    best.normal = nn;
    found = true;
  }

  // Point offset `o` from the moving centre against a sphere.
  void sphere(const btVector3& o, const btVector3& c, btScalar r) {
    btVector3 w = p0 + o - c;
    btScalar a = d.length2(), b = d.dot(w), k = w.length2() - r * r;
    if (k <= 0) {
      take(0, w);
      return;
    }
    if (b >= 0 || a < btScalar(1e-18)) return;
    btScalar disc = b * b - a * k;
    if (disc < 0) return;
    btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < best.t) take(t, w + d * t);
  }

  // Point offset `o` against the cylinder of radius r around segment a-b (no caps).
  void cylinder(const btVector3& o, const btVector3& a0, const btVector3& b0, btScalar r) {
    btVector3 m = b0 - a0;
    btScalar mm = m.length2();
    if (mm < btScalar(1e-18)) return;
    btVector3 w = p0 + o - a0;
    btVector3 dp = d - m * (d.dot(m) / mm);
    btVector3 wp = w - m * (w.dot(m) / mm);
    btScalar a = dp.length2(), b = dp.dot(wp), k = wp.length2() - r * r;
    if (k <= 0) {
      btScalar s = w.dot(m) / mm;
      if (s >= 0 && s <= 1) take(0, wp);
      return;
    }
    if (b >= 0 || a < btScalar(1e-18)) return;
    btScalar disc = b * b - a * k;
    if (disc < 0) return;
    btScalar t = (-b - std::sqrt(disc)) / a;
    if (t >= best.t) return;
    btScalar s = (w + d * t).dot(m) / mm;
    if (s >= 0 && s <= 1) take(t, wp + dp * t);
  }

  // Point offset `o` against the slab of half-thickness r around a flat convex region
  // of plane (n, q) accepted by `inside`.
  template <class Inside>
  void slab(const btVector3& o, btVector3 n, const btVector3& q, btScalar r, Inside inside) {
    btVector3 w = p0 + o - q;
    btScalar dist = n.dot(w);
    if (dist < 0) {
      n = -n;
      dist = -dist;
    }
    if (dist <= r) {
      if (inside(w - n * dist)) take(0, n);
      return;
    }
    btScalar dn = d.dot(n);
    if (dn >= 0) return;
    btScalar t = (r - dist) / dn;
    if (t >= best.t) return;
    if (inside(w + d * t - n * r)) take(t, n);
  }
};

}  // namespace

bool SweepCapsuleTriangle(const btVector3& centre, const btVector3& axis, btScalar h, btScalar r,
                          const btVector3& motion, const btVector3 tri[3], CapsuleSweepHit& best) {
  btVector3 n = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
  btScalar nl = n.length();
  if (nl < btScalar(1e-12)) return false;
  n /= nl;
  // Clear of the triangle's plane over the whole move: nothing to do.
  btScalar reach = r + std::fabs(n.dot(axis)) * h + btScalar(1e-4);
  btScalar d0 = n.dot(centre - tri[0]), d1 = n.dot(centre + motion - tri[0]);
  if ((d0 > reach && d1 > reach) || (d0 < -reach && d1 < -reach)) return false;

  Ray ray{centre, motion, best};
  const btVector3 up = axis * h;
  auto inTriangle = [&](const btVector3& rel) {
    btVector3 p = rel + tri[0];
    for (int i = 0; i < 3; ++i) {
      const btVector3& a = tri[i];
      const btVector3& b = tri[(i + 1) % 3];
      if ((b - a).cross(p - a).dot(n) < btScalar(-1e-7)) return false;
    }
    return true;
  };
  // Wholly on one side of the plane: nothing of the capsule meets the triangle before its
  // nearer cap reaches the slab around it, so that moment bounds every feature below, and
  // when the cap meets the face itself there, it is the first contact. The farther cap can
  // touch nothing before it reaches the slab in turn.
  int farCap = 0;
  btScalar farEntry = 0;
  {
    btScalar na = n.dot(axis) * h;
    btScalar lo = d0 - na, hi = d0 + na;  // plane distances of the lower and upper cap centres
    if ((lo > 0 && hi > 0) || (lo < 0 && hi < 0)) {
      int s = std::fabs(lo) <= std::fabs(hi) ? -1 : 1;
      btScalar dist = std::fabs(s < 0 ? lo : hi);
      btVector3 side = (lo > 0) ? n : -n;
      btVector3 w = centre + up * btScalar(s) - tri[0];
      {
        btScalar farDist = std::fabs(s < 0 ? hi : lo) - btScalar(1e-4), dn = motion.dot(side);
        if (farDist > r) {
          farCap = -s;
          farEntry = dn >= 0 ? BT_LARGE_FLOAT : (r - farDist) / dn;
        }
      }
      if (dist > r) {
        btScalar dn = motion.dot(side);
        if (dn >= 0) return false;  // clear of it and not closing in
        btScalar t = (r - dist) / dn;
        if (t >= best.t) return false;
        if (inTriangle(w + motion * t - side * r)) {
          ray.take(t, side);
          return ray.found;
        }
      } else if (s < 0 && inTriangle(w - side * dist)) {
        // Already on the face and pressing into it: the contact the full test finds first.
        ray.take(0, side);
        if (ray.found) return true;
      }
    }
  }
  // Beyond one of the triangle's edges, counted in its plane, over the whole move: apart.
  {
    const btVector3 caps[4] = {centre - up, centre + up, centre - up + motion, centre + up + motion};
    for (int i = 0; i < 3; ++i) {
      const btVector3& a = tri[i];
      btVector3 out = (tri[(i + 1) % 3] - a).cross(n);
      btScalar len = out.length();
      if (len < btScalar(1e-9)) continue;
      out /= len;
      if (out.dot(tri[(i + 2) % 3] - a) > 0) out = -out;
      btScalar nearest = out.dot(caps[0] - a);
      for (int k = 1; k < 4; ++k) nearest = std::min(nearest, out.dot(caps[k] - a));
      if (nearest > r + btScalar(1e-4)) return false;
    }
  }
  // The two cap spheres against the triangle's face, edges and corners.
  for (int s = -1; s <= 1; s += 2) {
    if (s == farCap && farEntry >= best.t) continue;
    btVector3 o = up * btScalar(s);
    ray.slab(o, n, tri[0], r, inTriangle);
    for (int i = 0; i < 3; ++i) {
      ray.cylinder(o, tri[i], tri[(i + 1) % 3], r);
      ray.sphere(o, tri[i], r);
    }
  }
  if (h > 0) {
    for (int i = 0; i < 3; ++i) {
      const btVector3& a = tri[i];
      btVector3 e = tri[(i + 1) % 3] - a;
      // The capsule's side against a triangle edge: a parallelogram spanned by the edge
      // and the capsule's segment.
      btVector3 pn = e.cross(axis);
      btScalar pl = pn.length();
      if (pl > btScalar(1e-6) * e.length()) {
        pn /= pl;
        btScalar ee = e.dot(e), eu = e.dot(axis);
        btScalar det = ee - eu * eu;  // axis is unit
        ray.slab(btVector3(0, 0, 0), pn, a, r, [&](const btVector3& rel) {
          // rel = s * e - tau * axis, solved in the plane.
          btScalar re = rel.dot(e), ru = rel.dot(axis);
          btScalar sEdge = (re - eu * ru) / det;
          btScalar tau = -(ru - eu * sEdge);
          return sEdge >= 0 && sEdge <= 1 && tau >= -h && tau <= h;
        });
      }
      // A triangle corner against the capsule's side.
      ray.cylinder(btVector3(0, 0, 0), a - up, a + up, r);
    }
  }
  return ray.found;
}

}  // namespace hr
