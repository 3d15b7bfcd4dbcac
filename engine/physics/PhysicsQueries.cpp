// Rays and overlap tests against the world, honouring layer masks and triggers.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"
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

// Clips the segment from a to b against the box one axis at a time; t0 to t1 is the part still
// inside. From x = 0 to 10 against a box spanning 4 to 6, x leaves 0.4 to 0.6. Merely touching the
// box counts as crossing.
bool rayCrossesBox(const btVector3& a, const btVector3& b, const btVector3& lo, const btVector3& hi) {
  btScalar t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    btScalar d = b[i] - a[i];
    // The segment hardly moves on this axis, so dividing by d is avoided: it either stays between
    // the two planes or misses the box.
    if (std::fabs(d) < btScalar(1e-12)) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    btScalar u = (lo[i] - a[i]) / d, v = (hi[i] - a[i]) / d;
    // A segment running towards lower coordinates meets the hi plane first, so the two crossings
    // are put in order.
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

// Ray callbacks that honour the layer mask and, on request, skip triggers; one for the
// nearest hit, one for every hit.
template <class Base>
struct MaskedRay : Base {
  bool triggers;
  MaskedRay(const btVector3& a, const btVector3& b, int mask, bool t) : Base(a, b), triggers(t) {
    this->m_collisionFilterGroup = -1;
    this->m_collisionFilterMask = mask;
  }
  // Bullet's world queries call this themselves, but the single-object tests don't, so code that
  // uses those must call it first.
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!(p->m_collisionFilterGroup & this->m_collisionFilterMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o->getUserPointer()) return false;
    return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};
using RayFilter = MaskedRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRayFilter = MaskedRay<btCollisionWorld::AllHitsRayResultCallback>;

// A ray against binned triangles, reporting as Bullet's own mesh ray test does.
struct GridRay : btTriangleRaycastCallback {
  btCollisionWorld::RayResultCallback* result;
  const btCollisionObject* object;
  // Turns triangle normals from the mesh's space into world space, which is what reportHit tells
  // the result callback it passes on.
  btMatrix3x3 basis;
  GridRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback* r,
          const btCollisionObject* o)
      : btTriangleRaycastCallback(from, to, r->m_flags),
        result(r),
        object(o),
        basis(o->getWorldTransform().getBasis()) {
    // Starting at the closest fraction known lets the base class discard triangles behind a hit
    // already found on another object.
    m_hitFraction = r->m_closestHitFraction;
  }
  // The base class stores the returned value as its new m_hitFraction, so each accepted hit
  // shortens the ray for the triangles after it.
  btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = index;
    btCollisionWorld::LocalRayResult r(object, &info, basis * normal, fraction);
    return result->addSingleResult(r, true);
  }
};

// Gathers the colliders a probe touches. The probe itself must have no user pointer, because that
// is how addSingleResult tells it from the collider.
struct OverlapFilter : btCollisionWorld::ContactResultCallback {
  bool triggers;
  std::vector<Collider*>* out;
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!(p->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o->getUserPointer()) return false;
    return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // A positive distance is a gap between the shapes; zero or less means they touch or overlap.
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o = b->getCollisionObject();
    // The probe may be reported on either side, so if b has no user pointer the collider is a.
    if (!o->getUserPointer()) o = a->getCollisionObject();
    // One collider can yield several contact points, so it is added only if it isn't in the list
    // yet.
    if (Collider* c = colliderOf(o); c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

// Caps the default infinite distance. Infinity times a zero direction component would be NaN and
// spoil the segment's end point.
constexpr float kMaxRay = 1e5f;

void fillHit(RaycastHit& h, const btCollisionObject* o, const btVector3& point, const btVector3& normal, float dist) {
  h.point = fromBt(point);
  // A zero normal is passed through as it is, since normalizing it would divide by zero.
  h.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = dist;
  h.collider = colliderOf(o);
}

// Whether a query meets triggers: asked for, or left to the world's setting.
bool hitsTriggers(QueryTriggerInteraction q, bool worldSetting) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && worldSetting);
}

// A ray as the segment the world tests: unit direction, capped length. None for a ray of no
// direction or no length.
struct RaySegment {
  btVector3 a, b;
  float dist;
  static std::optional<RaySegment> of(Vector3 origin, Vector3 direction, float maxDistance) {
    float len = direction.magnitude();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (len < 1e-12f || !(maxDistance > 0.f)) return std::nullopt;
    float dist = std::min(maxDistance, kMaxRay);
    // Direction (0,0,2) with maxDistance 5 ends 5 units along z, not 10. Since dist is the
    // segment's true length, a hit fraction times dist is a distance in world units.
    return RaySegment{toBt(origin), toBt(origin + direction / len * dist), dist};
  }
};

// A ray through the objects kept out of the broadphase (`world` is the world's own parts),
// each whose box it crosses tested alone.
template <class World, class Callback>
void rayTestFree(const World& world, const btVector3& a, const btVector3& b, Callback& cb) {
  btTransform ta(btMatrix3x3::getIdentity(), a), tb(btMatrix3x3::getIdentity(), b);
  world.forFree([&](const btVector3& lo, const btVector3& hi) { return rayCrossesBox(a, b, lo, hi); },
                [&](btCollisionObject* o) {
                  if (cb.needsCollision(o->getBroadphaseHandle()))
                    btCollisionWorld::rayTestSingle(ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb);
                });
}

}  // namespace

// The registered body the world already knows: no hierarchy search per hit.
void PhysicsWorld::attachBody(RaycastHit& h) {
  // The cached body is used unless the chain value shows that the hierarchy has changed; only then
  // is attachedRigidbody asked.
  h.rigidbody = h.collider ? h.collider->body_ : nullptr;
  if (h.collider) {
    // Re-parented since the last step: the cached body may be out of date.
    unsigned stamp;
    size_t chain;
    chainStamp(h.collider->transform(), stamp, chain);
    if (chain != h.collider->chain_) h.rigidbody = h.collider->attachedRigidbody();
  }
  // The body's transform comes first, then the collider's own, and null when there is no collider.
  h.transform = h.rigidbody ? h.rigidbody->transform() : (h.collider ? h.collider->transform() : nullptr);
}

// Finds the nearest hit through the grid where it can, otherwise through Bullet. A null hit asks
// only whether something was struck, and a given one is written only on success.
bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) const {
  auto seg = RaySegment::of(origin, direction, maxDistance);
  if (!seg) return false;
  const btVector3 a = seg->a, b = seg->b;
  const float dist = seg->dist;
  const bool triggers = hitsTriggers(q, queriesHitTriggers);
  RayFilter cb(a, b, layerMask, triggers);
  btTransform ta(btMatrix3x3::getIdentity(), a), tb(btMatrix3x3::getIdentity(), b);
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  // Shared by both grid walks. Testing an object twice does no harm, because cb keeps only the
  // closest hit.
  auto visit = [&](btCollisionObject* o) {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
    // The ray is moved into the mesh's space instead of moving the triangles. A rigid transform
    // keeps fractions, so hits on different objects still compare directly through cb.
    if (const TriangleGrid* grid = triangleGridOf(o->getCollisionShape())) {
      btTransform inv = o->getWorldTransform().inverse();
      btVector3 from = inv * a, to = inv * b, tlo = from, thi = from;
      tlo.setMin(to);
      thi.setMax(to);
      GridRay ray(from, to, &cb, o);
      if (grid->query(tlo, thi, [&](int index, const btVector3* tri) {
            // Bullet's processTriangle takes non-const vertices, so it gets a copy and the grid's
            // triangles stay untouched.
            btVector3 v[3] = {tri[0], tri[1], tri[2]};
            ray.processTriangle(v, 0, index);
            return true;
          }))
        return true;
    }
    btCollisionWorld::rayTestSingle(ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    return true;
  };
  // A long tilted ray (a racer in the air looking for the road) walks its strip of cells.
  bool done = impl_->grid.query(lo, hi, visit) || impl_->grid.queryRay(a, b, visit);
  // Neither grid walk completed: Bullet tests what its broadphase holds, and rayTestFree adds the
  // objects kept out of it.
  if (!done) {
    impl_->world.rayTest(a, b, cb);
    rayTestFree(*impl_, a, b, cb);
  }
  if (!cb.hasHit()) return false;
  if (hit) {
    fillHit(*hit, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    attachBody(*hit);
  }
  return true;
}

// Returns an empty list for an unusable ray. It goes straight to Bullet and the free objects,
// since hits behind the nearest one count too.
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction q) const {
  std::vector<RaycastHit> out;
  auto seg = RaySegment::of(origin, direction, maxDistance);
  if (!seg) return out;
  const btVector3 a = seg->a, b = seg->b;
  const float dist = seg->dist;
  const bool triggers = hitsTriggers(q, queriesHitTriggers);
  AllRayFilter cb(a, b, layerMask, triggers);
  impl_->world.rayTest(a, b, cb);
  rayTestFree(*impl_, a, b, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    RaycastHit h;
    fillHit(h, cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * dist);
    attachBody(h);
    // A mesh reports every triangle crossed; keep the nearest hit of each collider.
    auto it = std::find_if(out.begin(), out.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
    // With mesh hits at 7 and then 3, the entry at 7 is replaced by the one at 3. The list isn't
    // sorted until all hits are merged.
    if (it == out.end())
      out.push_back(h);
    else if (h.distance < it->distance)
      *it = h;
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vector3 position, float radius, int layerMask,
                                                   QueryTriggerInteraction q) const {
  std::vector<Collider*> out;
  // Refuses negative and NaN radii; zero passes and is tested as a sphere of radius 1e-4.
  if (!(radius >= 0.f)) return out;
  btSphereShape shape(std::max(radius, 1e-4f));
  // A temporary object that is never added to the world. Its user pointer stays null, as
  // OverlapFilter needs.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(position)));
  OverlapFilter cb;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = layerMask;
  cb.triggers = hitsTriggers(q, queriesHitTriggers);
  cb.out = &out;
  impl_->world.contactTest(&probe, cb);
  {
    btVector3 plo, phi;
    shape.getAabb(probe.getWorldTransform(), plo, phi);
    impl_->forFree([&](const btVector3& lo, const btVector3& hi) { return TestAabbAgainstAabb2(plo, phi, lo, hi); },
                   [&](btCollisionObject* o) {
                     // contactPairTest doesn't consult the filter, so the layer and trigger rules
                     // are applied here by hand.
                     if (cb.needsCollision(o->getBroadphaseHandle())) impl_->world.contactPairTest(&probe, o, cb);
                   });
  }
  // Ordering by instance ID makes the result independent of the order in which the two searches
  // found the colliders.
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  return out;
}

}  // namespace hr
