#pragma once
// Exact first contact of a moving capsule with a triangle: the controller's sweep
// against triangle meshes, where Bullet's iterative convex cast costs a full GJK per
// triangle and iteration. Physics sources only.
#include <LinearMath/btVector3.h>

namespace hr {

struct CapsuleSweepHit {
  btScalar t = 1;     // fraction of the motion at first contact
  btVector3 normal;   // unit, from the triangle toward the capsule
};

// Capsule: cap centres at `centre ± axis * halfSegment` (axis unit), radius `radius`,
// moving by `motion`. Finds the first contact with triangle `tri` earlier than `best.t`
// while moving toward it; a capsule already touching it and moving closer hits at 0.
bool SweepCapsuleTriangle(const btVector3& centre, const btVector3& axis, btScalar halfSegment, btScalar radius,
                          const btVector3& motion, const btVector3 tri[3], CapsuleSweepHit& best);

}  // namespace hr
