// A character controller's capsule swept through the world: Bullet's broadphase finds the
// candidates, triangle meshes are swept exactly by our own capsule-triangle test.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/CapsuleSweep.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/QueryGrid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeContact.h"
#include "engine/physics/detail/TriangleGrid.h"

namespace hr {

using namespace physics_detail;

namespace {

// Closest solid hit of a controller sweep, skipping the controller's own shapes and
// surfaces it moves away from or along. Triangle meshes are only collected here and
// swept apart (see MeshSweep).
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  // Compared with each object's user index 2, so shapes carrying the controller's own instance ID
  // are skipped.
  int owner;
  btVector3 dir;
  unsigned passes = 0;  // layers the swept controller goes through
  static constexpr int kMaxMeshes = 16;
  // Mutable because needsCollision is const in Bullet's interface, yet it is where the meshes get
  // collected.
  mutable const btCollisionObject* meshes[kMaxMeshes];
  mutable int meshCount = 0;
  SweepFilter(const btVector3& a, const btVector3& motion, int ownerId)
      : ClosestConvexResultCallback(a, a + motion), owner(ownerId), dir(motion.normalized()) {}
  // Not a pure test: a concave object that passes the checks is queued in meshes and refused, so
  // Bullet doesn't sweep it as well. Once 16 are queued, a further one returns true and goes
  // through Bullet's own sweep instead.
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o->getUserPointer() || o->getUserIndex2() == owner) return false;
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    if (passes & static_cast<unsigned>(p->m_collisionFilterGroup)) return false;
    if (o->getCollisionShape()->isConcave() && meshCount < kMaxMeshes) {
      meshes[meshCount++] = o;
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Both vectors are unit length, so this compares a cosine. Walking along (1,0,0) over a floor
    // with normal (0,1,0) gives 0 and is dropped, while falling onto it gives -1 and is kept.
    // Returning without calling the base leaves m_closestHitFraction alone, so a farther blocking
    // hit can still be recorded.
    if (n.dot(dir) >= -1e-4) return btScalar(1);
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// The box around a shape swept from p0 to p1 without turning, in the space of `basis`.
// Spelled out for the controllers' capsules: a sweep needs several, and the virtual call
// costs more than the sums.
void sweptBox(const btConvexShape* shape, const btMatrix3x3& basis, const btVector3& p0, const btVector3& p1,
              btVector3& lo, btVector3& hi) {
  // Any other shape is boxed at both ends and the boxes joined, which covers the whole path
  // because the shape doesn't turn on the way.
  if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) {
    btVector3 lo2, hi2;
    shape->getAabb(btTransform(basis, p0), lo, hi);
    shape->getAabb(btTransform(basis, p1), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    return;
  }
  auto* cap = static_cast<const btCapsuleShape*>(shape);
  btScalar r = cap->getRadius();
  btVector3 half(r, r, r);
  // The half segment adds to the radius on the up axis only: radius 0.5 and half height 0.5 along
  // y give (0.5, 1, 0.5).
  half[cap->getUpAxis()] = r + cap->getHalfHeight();
  // Absolute matrix entries turn the local half extents into the half extents of the axis-aligned
  // box around the rotated one.
  btMatrix3x3 ab = basis.absolute();
  btVector3 extent = half.dot3(ab[0], ab[1], ab[2]);
  lo = p0;
  lo.setMin(p1);
  hi = p0;
  hi.setMax(p1);
  lo -= extent;
  hi += extent;
}

// The controller's capsule swept against the triangles of one mesh, in the mesh's space.
struct MeshSweep : btTriangleCallback {
  btVector3 centre, axis, motion;
  btScalar halfSegment = 0, radius = 0;
  CapsuleSweepHit best;
  bool hit = false;

  // The best hit carries over from one triangle to the next, and |= keeps an earlier hit when a
  // later triangle misses.
  void processTriangle(btVector3* tri, int, int) override {
    hit |= SweepCapsuleTriangle(centre, axis, halfSegment, radius, motion, tri, best);
  }
};

}  // namespace

// Convex objects are swept first, then the collected meshes compete with that result. The fraction
// is the part of motion covered before the hit, and out is left untouched when the result is
// false.
bool PhysicsWorld::sweepController(const CharacterController* cc, Vector3 from, Vector3 motion, SweepHit& out) const {
  if (!cc->shape_ || !cc->shape_->isConvex()) return false;
  btVector3 a = toBt(from), m = toBt(motion), b = a + m;
  // This must come before SweepFilter is built, since its constructor normalizes the motion.
  if (m.length2() < 1e-12) return false;
  auto* shape = static_cast<const btConvexShape*>(cc->shape_);
  SweepFilter cb(a, m, cc->GetInstanceID());
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  cb.passes = g_ignoredLayers[static_cast<size_t>(cc->gameObject()->layer() & (LayerMask::kLayerCount - 1))];
  btTransform ta(btMatrix3x3::getIdentity(), a), tb(btMatrix3x3::getIdentity(), b);
  {
    btVector3 lo, hi;
    sweptBox(shape, ta.getBasis(), a, b, lo, hi);
    // A hit at fraction 0 can't be beaten, so the callback tests nothing more after one.
    bool done = impl_->grid.query(lo, hi, [&](btCollisionObject* o) {
      if (cb.m_closestHitFraction == btScalar(0)) return false;
      if (cb.needsCollision(o->getBroadphaseHandle()))
        btCollisionWorld::objectQuerySingle(shape, ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
      return true;
    });
    // When the grid doesn't complete the query, Bullet's broadphase and the free objects outside
    // it are searched instead. The same callback serves both ways, so hits and queued meshes reach
    // the code below alike.
    if (!done) {
      impl_->world.convexSweepTest(shape, ta, tb, cb, 0);
      impl_->forFree([&](const btVector3& l, const btVector3& h) { return TestAabbAgainstAabb2(lo, hi, l, h); },
                     [&](btCollisionObject* o) {
                       if (cb.needsCollision(o->getBroadphaseHandle()))
                         btCollisionWorld::objectQuerySingle(shape, ta, tb, o, o->getCollisionShape(),
                                                             o->getWorldTransform(), cb, 0);
                     });
    }
  }
  bool hit = cb.hasHit();
  float fraction = hit ? static_cast<float>(cb.m_closestHitFraction) : 1.f;
  if (hit) {
    out.normal = fromBt(cb.m_hitNormalWorld.normalized());
    out.point = fromBt(cb.m_hitPointWorld);
  }
  if (cb.meshCount > 0) {
    auto* cap = static_cast<const btCapsuleShape*>(cc->shape_);
    int up = cap->getUpAxis();
    btScalar radius = cap->getRadius(), half = cap->getHalfHeight();
    for (int i = 0; i < cb.meshCount; ++i) {
      const btCollisionObject* o = cb.meshes[i];
      const btTransform& x = o->getWorldTransform();
      // The transform is rigid, so lengths and fractions are the same in mesh space, and the
      // radius and half height need no conversion.
      btTransform inv = x.inverse();
      MeshSweep ms;
      ms.centre = inv * a;
      // A displacement takes only the rotation; the translation belongs to positions such as the
      // centre.
      ms.motion = inv.getBasis() * m;
      btVector3 worldAxis(0, 0, 0);
      worldAxis[up] = 1;
      ms.axis = inv.getBasis() * worldAxis;
      ms.halfSegment = half;
      ms.radius = radius;
      // Starts from the nearest hit so far, so meshes and convex objects compete on one scale:
      // after a hit at 0.6, a mesh at 0.4 replaces it and one at 0.8 doesn't.
      ms.best.t = fraction;
      btVector3 lo, hi;
      sweptBox(shape, inv.getBasis(), ms.centre, ms.centre + ms.motion, lo, hi);
      const btCollisionShape* meshShape = o->getCollisionShape();
      const TriangleGrid* grid = triangleGridOf(meshShape);
      // Without a triangle grid, or when its query doesn't complete, the mesh shape's own
      // traversal feeds the same MeshSweep.
      if (!grid || !grid->query(lo, hi, [&](int, const btVector3* tri) {
            ms.hit |= SweepCapsuleTriangle(ms.centre, ms.axis, ms.halfSegment, ms.radius, ms.motion, tri, ms.best);
            return true;
          }))
        static_cast<const btConcaveShape*>(meshShape)->processAllTriangles(&ms, lo, hi);
      if (ms.hit && ms.best.t < fraction) {
        hit = true;
        fraction = static_cast<float>(ms.best.t);
        out.normal = fromBt(x.getBasis() * ms.best.normal);
        out.point = fromBt(x * (ms.centre + ms.motion * ms.best.t - ms.best.normal * radius));
      }
    }
  }
  if (!hit) return false;
  out.fraction = fraction;
  return true;
}

}  // namespace hr
