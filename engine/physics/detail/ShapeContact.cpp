/*
 * Decides whether two Bullet collision objects touch by reducing each to a Prim and running one
 * direct distance test on the pair. ShapesTouch calls primOf on both, puts the round shape first,
 * then picks by the other's kind: segment against segment, segment against box, or sphere centre
 * against the triangles a TriangleGrid hands back. The box and mesh tests first bring the round
 * shape into the other object's local frame. Distances stay squared and are compared with a
 * squared radius, so exact contact counts as touching.
 */
#include "engine/physics/detail/ShapeContact.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/TriangleGrid.h"

namespace hr {
namespace {

// A shape reduced to what the tests read: a segment swept by a ball (a sphere is a
// segment of no length), a box, or binned triangles.
struct Prim {
  enum Kind { Round, Box, Mesh, Other } kind = Other;
  // World-space ends of the segment, filled for Round; half belongs to Box and grid to Mesh, so
  // read them after checking kind.
  btVector3 p0, p1;
  btScalar r = 0;
  btVector3 half;
  // Borrowed from the collision object, so a Prim must not outlive it.
  const btTransform* x = nullptr;
  const TriangleGrid* grid = nullptr;
};

Prim primOf(const btCollisionObject* o) {
  Prim p;
  const btCollisionShape* s = o->getCollisionShape();
  const btTransform& x = o->getWorldTransform();
  p.x = &x;
  switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      p.kind = Prim::Round;
      p.p0 = p.p1 = x.getOrigin();
      p.r = static_cast<const btSphereShape*>(s)->getRadius();
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      // Bullet's half height leaves out the round caps, so the segment joins the cap centres:
      // radius 0.5 and half height 1 give a segment 2 long inside a capsule 3 tall.
      btVector3 axis = x.getBasis().getColumn(c->getUpAxis()) * c->getHalfHeight();
      p.kind = Prim::Round;
      p.p0 = x.getOrigin() - axis;
      p.p1 = x.getOrigin() + axis;
      p.r = c->getRadius();
      break;
    }
    case BOX_SHAPE_PROXYTYPE:
      p.kind = Prim::Box;
      p.half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      break;
    case TRIANGLE_MESH_SHAPE_PROXYTYPE:
      // The user pointer is taken to be a TriangleGrid with no check of its type. A mesh without
      // one stays Other, which ShapesTouch answers with -1.
      if ((p.grid = static_cast<const TriangleGrid*>(s->getUserPointer()))) p.kind = Prim::Mesh;
      break;
    default:
      break;
  }
  return p;
}

// Squared distance between segments p0-p1 and q0-q1.
btScalar segSegDist2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
  btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  const btScalar eps = btScalar(1e-12);
  if (a <= eps && e <= eps) return r.length2();
  if (a <= eps) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= eps) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2), denom = a * e - b * b;
      // Parallel segments make denom vanish; starting from s = 0 is then as good as any other
      // point, and the steps below still correct it.
      s = denom > eps ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : btScalar(0);
      // Best t for the chosen s. If it falls off the segment it is pinned to that end and s is
      // solved again for it. Example: (0,0,0)-(2,0,0) against (3,1,0)-(3,2,0) gives s = 1, t = -1,
      // so t becomes 0, s stays 1 and the result is 2.
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Squared distance between segment p-q and the box [-h, h]. Along the segment it is
// convex and quadratic between the points where a coordinate crosses a face plane.
btScalar segBoxDist2(const btVector3& p, const btVector3& q, const btVector3& h) {
  btVector3 d = q - p;
  // Both ends plus at most two face crossings on each of three axes.
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    // An axis the segment hardly moves along has no useful crossing, and dividing by it would blow
    // up.
    if (std::fabs(d[i]) < btScalar(1e-12)) continue;
    for (btScalar bound : {-h[i], h[i]}) {
      btScalar s = (bound - p[i]) / d[i];
      if (s > 0 && s < 1) cuts[n++] = s;
    }
  }
  // Insertion sort: at most eight values, and std::sort here trips a false g++ 12 bounds warning.
  for (int a = 1; a < n; ++a)
    for (int b = a; b > 0 && cuts[b - 1] > cuts[b]; --b) std::swap(cuts[b - 1], cuts[b]);
  btScalar best = BT_LARGE_FLOAT;
  for (int k = 0; k + 1 < n; ++k) {
    btScalar s0 = cuts[k], s1 = cuts[k + 1], mid = (s0 + s1) / 2;
    // f(s) = A s^2 + B s + C on this piece.
    btScalar A = 0, B = 0, C = 0;
    for (int i = 0; i < 3; ++i) {
      // No face plane is crossed inside a piece, so its midpoint tells which face, if any, is
      // nearest on this axis for the whole piece. With h = 1 on each axis and a segment from
      // (-3,2,0) to (3,2,0), the cuts are 0, 1/3, 2/3, 1; the middle piece is outside in y alone
      // and gives 1.
      btScalar x = p[i] + d[i] * mid;
      btScalar bound = x < -h[i] ? -h[i] : x > h[i] ? h[i] : x;
      if (bound == x) continue;
      btScalar o = p[i] - bound;
      A += d[i] * d[i];
      B += 2 * d[i] * o;
      C += o * o;
    }
    // A is a sum of squares, so the parabola opens upward and its lowest point, clamped to the
    // piece, is the minimum.
    btScalar s = A > 0 ? std::clamp(-B / (2 * A), s0, s1) : s0;
    best = std::min(best, std::max(btScalar(0), (A * s + B) * s + C));
    if (A <= 0) best = std::min(best, std::max(btScalar(0), (A * s1 + B) * s1 + C));
  }
  return best;
}

// Closest point of triangle abc to p.
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // d1 to d6 project p, as seen from each corner, onto the two edges leaving a. Their signs sort p
  // into a corner, an edge or the inside, tested in that order of need with an early return.
  btVector3 ab = b - a, ac = c - a, ap = p - a;
  btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  btVector3 bp = p - b;
  btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  btVector3 cp = p - c;
  btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  btScalar denom = va + vb + vc;
  // Negated so that a NaN sum also takes this exit instead of reaching the division.
  if (!(std::fabs(denom) > btScalar(1e-30))) return a;  // degenerate: its corner will do
  btScalar v = vb / denom, w = vc / denom;
  return a + ab * v + ac * w;
}

int roundBox(const Prim& s, const Prim& box) {
  btTransform inv = box.x->inverse();
  btScalar d2 = segBoxDist2(inv * s.p0, inv * s.p1, box.half);
  return d2 <= s.r * s.r ? 1 : 0;
}

int sphereMesh(const Prim& s, const Prim& mesh) {
  btVector3 c = mesh.x->invXform(s.p0);
  btVector3 ext(s.r, s.r, s.r);
  // The visitor returns false on the first hit, which ends the query early but still makes it
  // return true. A false from query means no triangle was looked at, hence -1 and not 0.
  bool touch = false;
  btScalar rr = s.r * s.r;
  if (!mesh.grid->query(c - ext, c + ext, [&](int, const btVector3* tri) {
        touch = (closestOnTriangle(c, tri[0], tri[1], tri[2]) - c).length2() <= rr;
        return !touch;
      }))
    return -1;
  return touch ? 1 : 0;
}

}  // namespace

int ShapesTouch(const btCollisionObject* a, const btCollisionObject* b) {
  Prim pa = primOf(a), pb = primOf(b);
  if (pa.kind == Prim::Other || pb.kind == Prim::Other) return -1;
  if (pa.kind != Prim::Round) std::swap(pa, pb);
  if (pa.kind != Prim::Round) return -1;  // box or mesh on both sides
  switch (pb.kind) {
    case Prim::Round: {
      btScalar rr = pa.r + pb.r;
      return segSegDist2(pa.p0, pa.p1, pb.p0, pb.p1) <= rr * rr ? 1 : 0;
    }
    case Prim::Box:
      return roundBox(pa, pb);
    case Prim::Mesh:
      // Exact comparison is enough, since primOf gives a sphere the same point twice. sphereMesh
      // reads p0 alone, so a real segment must not get through.
      if (pa.p0 != pa.p1) return -1;  // capsules against meshes stay with Bullet
      return sphereMesh(pa, pb);
    default:
      return -1;
  }
}

}  // namespace hr
