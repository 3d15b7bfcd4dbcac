#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleSweep.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryGrid.h"
#include "engine/physics/ShapeContact.h"
#include "engine/physics/TriangleGrid.h"
#include "engine/physics/Rigidbody.h"

namespace hr {
namespace {

// What a collision object is, kept in its broadphase mask so the pair filter and the
// queries can read it without a cast. The layer bit goes in the broadphase group.
enum Role : unsigned {
  kRoleTrigger = 1u << 0,
  kRoleMover = 1u << 1,    // has a rigid body or a controller (self or above)
  kRoleDynamic = 1u << 2,  // the shape of a dynamic body
  kRoleSolid = 1u << 3,
};

Collider* colliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// Per layer, the bits of the layers its colliders pass through (Physics::IgnoreLayerCollision).
std::array<unsigned, LayerMask::kLayerCount> g_ignoredLayers{};

// The layers a collision group (one layer's bit) passes through.
unsigned ignoredBy(int group) {
  unsigned g = static_cast<unsigned>(group);
  return g ? g_ignoredLayers[static_cast<size_t>(__builtin_ctz(g))] : 0u;
}

// Only two kinds of pair need the narrow phase: a dynamic body against something solid
// (the solver needs contacts) and a trigger against a mover (enter/exit). Everything
// else (controllers against the road, static against static) is never paired, which is
// what keeps a thousand controllers cheap. Shapes of one owner never pair.
bool pairWanted(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
  unsigned r0 = static_cast<unsigned>(p0->m_collisionFilterMask);
  unsigned r1 = static_cast<unsigned>(p1->m_collisionFilterMask);
  bool dyn = (r0 & r1 & kRoleSolid) && ((r0 | r1) & kRoleDynamic);
  bool trig = ((r0 & kRoleTrigger) && (r1 & kRoleMover)) || ((r1 & kRoleTrigger) && (r0 & kRoleMover));
  // A mover's own trigger also meets solid scenery: a racer's body volume touching the
  // road is how it knows it has landed.
  trig = trig || ((r0 & kRoleTrigger) && (r0 & kRoleMover) && (r1 & kRoleSolid)) ||
         ((r1 & kRoleTrigger) && (r1 & kRoleMover) && (r0 & kRoleSolid));
  if (!dyn && !trig) return false;
  if (ignoredBy(p0->m_collisionFilterGroup) & static_cast<unsigned>(p1->m_collisionFilterGroup)) return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  int w0 = o0->getUserIndex2(), w1 = o1->getUserIndex2();
  return w0 == 0 || w0 != w1;
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return pairWanted(p0, p1);
  }
};

// Controllers and the triggers they carry stay out of Bullet's broadphase, whose tree
// upkeep for a thousand moving boxes costs more than the rest of the step; the query grid
// finds their trigger pairs. Its own proxy is never registered: it only carries the layer
// and roles that the filters read. While a dynamic body is near, a controller joins the
// broadphase (under a proxy of Bullet's) so the solver keeps the body off it.
struct FreeObject : btCollisionObject {
  btBroadphaseProxy proxy;
  long joinedUntil = -1;  // step until which it stays in Bullet's world
  FreeObject() {
    proxy.m_clientObject = this;
    setBroadphaseHandle(&proxy);
  }
};

bool inBullet(const btCollisionObject* o) { return o->getWorldArrayIndex() >= 0; }

// Bullet's updateSingleAabb, but only when the box really changed: any new box, even the
// same one, moves a resting proxy back among the movers, and movers are tested against each
// other every step. A coin spinning in place keeps its box, so a pile of coins stays at rest
// instead of costing a test per pair per step.
void refreshBox(btCollisionWorld& w, btCollisionObject* o) {
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  const btBroadphaseProxy* h = o->getBroadphaseHandle();
  if (h && h->m_aabbMin == lo - margin && h->m_aabbMax == hi + margin) return;
  w.updateSingleAabb(o);
}

// Reports whether Bullet's narrow phase finds the two shapes touching.
struct TouchResult : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    if (cp.getDistance() <= 0) touching = true;
    return 0;
  }
};

bool rayCrossesBox(const btVector3& a, const btVector3& b, const btVector3& lo, const btVector3& hi) {
  btScalar t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    btScalar d = b[i] - a[i];
    if (std::fabs(d) < btScalar(1e-12)) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    btScalar u = (lo[i] - a[i]) / d, v = (hi[i] - a[i]) / d;
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

struct PairKey {
  int idA, idB;  // instance ids, smaller first: a deterministic order for dispatch
  Collider* a;
  Collider* b;
  bool operator<(const PairKey& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
  bool operator==(const PairKey& o) const { return idA == o.idA && idB == o.idB; }
};

// FNV-1a at the width of size_t (32 bits in a browser's wasm).
constexpr size_t kChainBasis = sizeof(size_t) >= 8 ? static_cast<size_t>(1469598103934665603ull) : 2166136261u;
constexpr size_t kChainPrime = sizeof(size_t) >= 8 ? static_cast<size_t>(1099511628211ull) : 16777619u;

// Chain identity of a transform: versions and parents up to the root, in one walk.
void chainStamp(const Transform* t, unsigned& stamp, size_t& chain) {
  unsigned s = 2166136261u;
  size_t c = kChainBasis;
  for (; t; t = t->parent()) {
    s = (s ^ t->version()) * 16777619u;
    c = (c ^ reinterpret_cast<size_t>(t)) * kChainPrime;
  }
  stamp = s;
  chain = c;
}

bool nearlyEqual(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-12f; }

// Ray callbacks that honour the layer mask and, on request, skip triggers; one for the
// nearest hit, one for every hit.
template <class Base>
struct MaskedRay : Base {
  bool triggers;
  MaskedRay(const btVector3& a, const btVector3& b, int mask, bool t) : Base(a, b), triggers(t) {
    this->m_collisionFilterGroup = -1;
    this->m_collisionFilterMask = mask;
  }
  bool needsCollision(btBroadphaseProxy* p) const override {
    if (!(p->m_collisionFilterGroup & this->m_collisionFilterMask)) return false;
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o->getUserPointer()) return false;
    return triggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
};
using RayFilter = MaskedRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRayFilter = MaskedRay<btCollisionWorld::AllHitsRayResultCallback>;

// Closest solid hit of a controller sweep, skipping the controller's own shapes and
// surfaces it moves away from or along. Triangle meshes are only collected here and
// swept apart (see MeshSweep).
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
  int owner;
  btVector3 dir;
  unsigned passes = 0;  // layers the swept controller goes through
  static constexpr int kMaxMeshes = 16;
  mutable const btCollisionObject* meshes[kMaxMeshes];
  mutable int meshCount = 0;
  SweepFilter(const btVector3& a, const btVector3& b, int ownerId)
      : ClosestConvexResultCallback(a, b), owner(ownerId), dir((b - a).normalized()) {}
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
    if (n.dot(dir) >= -1e-4) return btScalar(1);
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// The box around a shape swept from p0 to p1 without turning, in the space of `basis`.
// Spelled out for the controllers' capsules: a sweep needs several, and the virtual call
// costs more than the sums.
void sweptBox(const btConvexShape* shape, const btMatrix3x3& basis, const btVector3& p0, const btVector3& p1,
              btVector3& lo, btVector3& hi) {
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
  half[cap->getUpAxis()] = r + cap->getHalfHeight();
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

  void processTriangle(btVector3* tri, int, int) override {
    hit |= SweepCapsuleTriangle(centre, axis, halfSegment, radius, motion, tri, best);
  }
};

// The binned triangles of an unscaled mesh collider's shape, if it has them.
const TriangleGrid* triangleGridOf(const btCollisionShape* s) {
  if (s->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  return static_cast<const TriangleGrid*>(s->getUserPointer());
}

// A ray against binned triangles, reporting as Bullet's own mesh ray test does.
struct GridRay : btTriangleRaycastCallback {
  btCollisionWorld::RayResultCallback* result;
  const btCollisionObject* object;
  btMatrix3x3 basis;
  GridRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback* r, const btCollisionObject* o)
      : btTriangleRaycastCallback(from, to, r->m_flags), result(r), object(o), basis(o->getWorldTransform().getBasis()) {
    m_hitFraction = r->m_closestHitFraction;
  }
  btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = index;
    btCollisionWorld::LocalRayResult r(object, &info, basis * normal, fraction);
    return result->addSingleResult(r, true);
  }
};

// Trigger pairs of simple shapes are decided by exact tests right here, so Bullet builds
// no contact manifold for them; every other pair takes Bullet's narrow phase.
struct TriggerDispatcher : btCollisionDispatcher {
  std::vector<PairKey>* touching = nullptr;
  explicit TriggerDispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&nearPair); }

  static void nearPair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
      if (!d.needsCollision(o0, o1)) return;
      int touch = ShapesTouch(o0, o1);
      if (touch >= 0) {
        if (pair.m_algorithm) {  // decided by Bullet until now: its manifold goes
          pair.m_algorithm->~btCollisionAlgorithm();
          d.freeCollisionAlgorithm(pair.m_algorithm);
          pair.m_algorithm = nullptr;
        }
        Collider* a = colliderOf(o0);
        Collider* b = colliderOf(o1);
        auto& self = static_cast<TriggerDispatcher&>(d);
        if (touch && a && b && self.touching) {
          if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
          self.touching->push_back({a->GetInstanceID(), b->GetInstanceID(), a, b});
        }
        return;
      }
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }
};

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
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o = b->getCollisionObject();
    if (!o->getUserPointer()) o = a->getCollisionObject();
    if (Collider* c = colliderOf(o); c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  TriggerDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  PairFilter filter;
  QueryGrid grid;  // every object in the world, for short queries

  std::vector<Collider*> colliders;
  std::vector<Collider*> free;  // colliders whose object is only in the grid
  std::vector<Rigidbody*> bodies;
  std::vector<PairKey> previous, current;
  struct Event {
    Ref<Collider> a, b;
    bool enter;
  };
  std::vector<Event> events;
  float dt = 0.02f;
  long stepCount = 0;
  int addedSinceOptimize = 0;
  int stepsSinceAdd = 0;

  // Objects inserted one by one (a scene being built) leave the broadphase trees
  // lopsided, and every ray and sweep then walks most of them. New proxies settle into
  // the static tree within two steps; rebuild both trees once they have.
  void noteAdded() {
    ++addedSinceOptimize;
    stepsSinceAdd = 0;
  }
  void optimizeIfNeeded() {
    if (addedSinceOptimize < 32 || ++stepsSinceAdd < 3) return;
    broadphase.optimize();
    addedSinceOptimize = 0;
  }

  // Takes the collider's own object out of the world and the grid, and deletes it.
  void dropObject(Collider* c) {
    btCollisionObject* o = c->object_;
    if (!o) return;
    grid.remove(o);
    if (inBullet(o)) world.removeCollisionObject(o);
    if (c->freeIndex_ >= 0) {
      size_t i = static_cast<size_t>(c->freeIndex_);
      free[i] = free.back();
      free[i]->freeIndex_ = static_cast<int>(i);
      free.pop_back();
      c->freeIndex_ = -1;
    }
    delete o;
    c->object_ = nullptr;
  }

  // Trigger pairs of the objects kept out of the broadphase, found through the grid.
  void findFreePairs() {
    auto consider = [&](btCollisionObject* f, btCollisionObject* o) {
      if (o == f) return;
      Collider* a = colliderOf(f);
      Collider* b = colliderOf(o);
      if (!a || !b) return;
      // Solid against solid is the solver's business (see joinNearDynamic).
      if (!((f->getCollisionFlags() | o->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return;
      if (b->freeIndex_ >= 0 && b->object_ == o && b->freeIndex_ < a->freeIndex_) return;  // seen from b
      if (!pairWanted(f->getBroadphaseHandle(), o->getBroadphaseHandle()) || !dispatcher.needsCollision(f, o)) return;
      int touch = ShapesTouch(f, o);
      if (touch < 0) {
        TouchResult r;
        world.contactPairTest(f, o, r);
        touch = r.touching;
      }
      if (!touch) return;
      if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
      current.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b});
    };
    for (Collider* c : free) {
      btCollisionObject* f = c->object_;
      btVector3 lo, hi;
      f->getCollisionShape()->getAabb(f->getWorldTransform(), lo, hi);
      btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
      lo -= pad;
      hi += pad;
      if (grid.query(lo, hi, [&](btCollisionObject* o) {
            consider(f, o);
            return true;
          }))
        continue;
      // Too large for the grid: the broadphase has the others, the free list the rest.
      struct Box : btBroadphaseAabbCallback {
        std::function<void(btCollisionObject*)> fn;
        bool process(const btBroadphaseProxy* p) override {
          fn(static_cast<btCollisionObject*>(p->m_clientObject));
          return true;
        }
      } box;
      box.fn = [&](btCollisionObject* o) { consider(f, o); };
      broadphase.aabbTest(lo, hi, box);
      for (Collider* d : free) {
        btVector3 dlo, dhi;
        d->object_->getCollisionShape()->getAabb(d->object_->getWorldTransform(), dlo, dhi);
        if (TestAabbAgainstAabb2(lo, hi, dlo, dhi)) consider(f, d->object_);
      }
    }
  }

  // Controllers near an awake dynamic body join Bullet's world for a while, so the solver
  // sees them; those left alone long enough leave it again.
  void joinNearDynamic(long step) {
    constexpr long kHold = 25;
    for (Rigidbody* b : bodies) {
      btRigidBody* body = b->body_;
      if (b->isKinematic_ || !b->shapeCollider_ || !body->isActive()) continue;
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(body->getWorldTransform(), lo, hi);
      btVector3 reach = body->getLinearVelocity().absolute() * dt * 2 + btVector3(0.5, 0.5, 0.5);
      lo -= reach;
      hi += reach;
      auto join = [&](btCollisionObject* o) {
        Collider* c = colliderOf(o);
        if (!c || c->freeIndex_ < 0 || c->object_ != o || !c->isController()) return;
        auto* f = static_cast<FreeObject*>(o);
        f->joinedUntil = step + kHold;
        if (inBullet(o)) return;
        btBroadphaseProxy& own = f->proxy;
        world.addCollisionObject(o, own.m_collisionFilterGroup, own.m_collisionFilterMask);
      };
      if (!grid.query(lo, hi, [&](btCollisionObject* o) {
            join(o);
            return true;
          }))
        forFree([&](const btVector3& l, const btVector3& h) { return TestAabbAgainstAabb2(lo, hi, l, h); }, join,
                true);
    }
    for (Collider* c : free) {
      auto* f = static_cast<FreeObject*>(c->object_);
      if (!inBullet(f) || f->joinedUntil >= step) continue;
      int group = f->getBroadphaseHandle()->m_collisionFilterGroup;
      world.removeCollisionObject(f);
      f->proxy.m_collisionFilterGroup = group;
      f->setBroadphaseHandle(&f->proxy);
    }
  }

  // Calls `fn` for each object kept out of the broadphase whose box passes `overlaps`;
  // with `alsoJoined`, those that joined Bullet's world too.
  template <class Overlaps, class Fn>
  void forFree(Overlaps&& overlaps, Fn&& fn, bool alsoJoined = false) const {
    for (Collider* c : free) {
      btCollisionObject* o = c->object_;
      if (!alsoJoined && inBullet(o)) continue;
      btVector3 lo, hi;
      o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
      if (overlaps(lo, hi)) fn(o);
    }
  }

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping static shapes keep their boxes; moved ones are refreshed by the sync.
    world.setForceUpdateAllAabbs(false);
    // New pairs are found once per step, tree against tree, not at every mover's move.
    broadphase.m_deferedcollide = true;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { impl_->world.setGravity(toBt(gravity_)); }

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still registered lets go of the world it points at.
  auto& w = impl_->world;
  for (Collider* c : impl_->colliders) {
    if (c->object_ && inBullet(c->object_)) w.removeCollisionObject(c->object_);
    delete c->object_;
    c->object_ = nullptr;
    c->freeIndex_ = -1;
    c->world_ = nullptr;
    c->drivesBody_ = false;
  }
  for (Rigidbody* b : impl_->bodies) {
    w.removeRigidBody(b->body_);
    delete b->body_;
    b->body_ = nullptr;
    b->world_ = nullptr;
  }
}

void PhysicsWorld::SetLayersIgnored(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer2 < 0 || layer1 >= LayerMask::kLayerCount || layer2 >= LayerMask::kLayerCount) return;
  auto set = [ignore](int a, int b) {
    unsigned bit = static_cast<unsigned>(LayerMask::bitOf(b));
    unsigned& row = g_ignoredLayers[static_cast<size_t>(a)];
    row = ignore ? (row | bit) : (row & ~bit);
  };
  set(layer1, layer2);
  set(layer2, layer1);
}

bool PhysicsWorld::LayersIgnored(int layer1, int layer2) {
  if (layer1 < 0 || layer2 < 0 || layer1 >= LayerMask::kLayerCount || layer2 >= LayerMask::kLayerCount) return false;
  return g_ignoredLayers[static_cast<size_t>(layer1)] & static_cast<unsigned>(LayerMask::bitOf(layer2));
}

PhysicsWorld& PhysicsWorld::of(Engine& e) {
  if (auto* w = e.module<PhysicsWorld>()) return *w;
  return *e.addModule<PhysicsWorld>();
}

void PhysicsWorld::set_gravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));
}

size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::triggerPairCount() const { return impl_->previous.size(); }

// ---------------------------------------------------------------- registration

namespace {

// The nearest registered rigid body and the nearest registered body or controller.
void findOwners(Collider* c, PhysicsWorld* w, Rigidbody*& body, Behaviour*& owner) {
  body = nullptr;
  owner = nullptr;
  for (Transform* t = c->transform(); t && !body; t = t->parent()) {
    for (auto& comp : t->gameObject()->components()) {
      if (!comp->alive() || !comp->isBehaviour()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) {
        body = rb;
        if (!owner) owner = rb;
      } else if (auto* cc = dynamic_cast<CharacterController*>(comp.get()); cc && cc->isActiveAndEnabled()) {
        if (!owner) owner = cc;
      }
    }
  }
  (void)w;
}

}  // namespace

void PhysicsWorld::addCollider(Collider* c) {
  if (c->world_) return;
  c->world_ = this;
  c->index_ = static_cast<int>(impl_->colliders.size());
  impl_->colliders.push_back(c);
  rebuildCollider(c);
  // A controller becomes the owner of the colliders below it.
  if (c->isController())
    for (Collider* d : c->gameObject()->GetComponentsInChildren<Collider>(true))
      if (d != c && d->world_ == this) rebuildCollider(d);
}

void PhysicsWorld::removeCollider(Collider* c) {
  if (c->world_ != this) return;
  auto& im = *impl_;
  // Its pairs end here, without an exit.
  std::erase_if(im.previous, [c](const PairKey& k) { return k.a == c || k.b == c; });
  im.dropObject(c);
  Rigidbody* body = c->drivesBody_ ? c->body_ : nullptr;
  if (body) {
    c->drivesBody_ = false;
    body->shapeCollider_ = nullptr;
  }
  int i = c->index_;
  im.colliders[static_cast<size_t>(i)] = im.colliders.back();
  im.colliders[static_cast<size_t>(i)]->index_ = i;
  im.colliders.pop_back();
  c->world_ = nullptr;
  c->index_ = -1;
  c->body_ = nullptr;
  c->owner_ = nullptr;
  if (body && body->world_ == this) rebuildBody(body);  // picks another shape, or none
  delete c->shape_;
  c->shape_ = nullptr;
  if (c->isController() && c->alive() && c->gameObject())
    for (Collider* d : c->gameObject()->GetComponentsInChildren<Collider>(true))
      if (d != c && d->world_ == this) rebuildCollider(d);
}

void PhysicsWorld::rebuildCollider(Collider* c) {
  auto& im = *impl_;
  if (c->world_ != this) return;
  // 1. Out of the world.
  if (c->drivesBody_ && c->body_) {
    c->drivesBody_ = false;
    c->body_->shapeCollider_ = nullptr;
    if (c->body_->body_ && c->body_->body_->isInWorld()) {
      im.grid.remove(c->body_->body_);
      im.world.removeRigidBody(c->body_->body_);
    }
  }
  im.dropObject(c);
  // 2. A fresh shape at the current scale.
  Transform* t = c->transform();
  delete c->shape_;
  c->scale_ = t->lossyScale();
  c->shape_ = c->buildShape(c->scale_);
  findOwners(c, this, c->body_, c->owner_);
  if (c->isController()) c->owner_ = static_cast<Behaviour*>(c);
  chainStamp(t, c->stamp_, c->chain_);
  c->layer_ = c->gameObject()->layer();
  // 3. Either the shape of its body, or an object of its own.
  if (c->body_ && c->body_->gameObject() == c->gameObject()) rebuildBody(c->body_);
  if (c->drivesBody_ || !c->shape_) return;

  unsigned roles = c->isTrigger_ && !c->isController() ? kRoleTrigger : kRoleSolid;
  bool free = c->isController() || ((roles & kRoleTrigger) && c->owner_ && !c->body_);  // or carried by one
  btCollisionObject* o = free ? new FreeObject() : new btCollisionObject();
  o->setCollisionShape(c->shape_);
  o->setUserPointer(c);
  o->setUserIndex2(c->owner_ ? c->owner_->GetInstanceID() : 0);
  c->lastPos_ = t->position();
  c->lastRot_ = c->isController() ? Quaternion::identity() : t->rotation();
  Vector3 p = c->lastPos_ + c->lastRot_ * Vector3::Scale(c->scale_, c->shapeCenter());
  if (c->isController()) p = c->lastPos_ + t->rotation() * Vector3::Scale(c->scale_, c->shapeCenter());
  o->setWorldTransform(toBt(p, c->lastRot_));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->owner_) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    roles |= kRoleMover;
  }
  if (roles & kRoleTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  c->roles_ = roles;
  c->object_ = o;
  if (free) {
    o->getBroadphaseHandle()->m_collisionFilterGroup = LayerMask::bitOf(c->layer_);
    o->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(roles);
    c->freeIndex_ = static_cast<int>(im.free.size());
    im.free.push_back(c);
    im.grid.add(o);
    o->forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  im.world.addCollisionObject(o, LayerMask::bitOf(c->layer_), static_cast<int>(roles));
  im.grid.add(o);
  im.noteAdded();
  // Movers stay awake; static shapes sleep so static pairs never reach the narrow phase.
  o->forceActivationState(c->owner_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::addBody(Rigidbody* b) {
  if (b->world_) return;
  b->world_ = this;
  b->index_ = static_cast<int>(impl_->bodies.size());
  impl_->bodies.push_back(b);
  btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, &impl_->emptyShape);
  b->body_ = new btRigidBody(info);
  b->body_->setFriction(0.6f);
  b->body_->setLinearVelocity(toBt(b->pendingVelocity_));
  b->body_->setAngularVelocity(toBt(b->pendingAngular_));
  rebuildBody(b);
  // Every collider at and below now belongs to it.
  for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->world_ == this) rebuildCollider(c);
}

void PhysicsWorld::removeBody(Rigidbody* b) {
  if (b->world_ != this) return;
  auto& im = *impl_;
  if (b->body_->isInWorld()) {
    im.grid.remove(b->body_);
    im.world.removeRigidBody(b->body_);
  }
  b->pendingVelocity_ = fromBt(b->body_->getLinearVelocity());
  b->pendingAngular_ = fromBt(b->body_->getAngularVelocity());
  delete b->body_;
  b->body_ = nullptr;
  Collider* sc = b->shapeCollider_;
  b->shapeCollider_ = nullptr;
  if (sc) sc->drivesBody_ = false;
  int i = b->index_;
  im.bodies[static_cast<size_t>(i)] = im.bodies.back();
  im.bodies[static_cast<size_t>(i)]->index_ = i;
  im.bodies.pop_back();
  b->world_ = nullptr;
  b->index_ = -1;
  if (b->alive() && b->gameObject())
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>(true))
      if (c->world_ == this) rebuildCollider(c);
}

void PhysicsWorld::rebuildBody(Rigidbody* b) {
  auto& im = *impl_;
  if (b->world_ != this) return;
  btRigidBody* body = b->body_;
  if (body->isInWorld()) {
    im.grid.remove(body);
    im.world.removeRigidBody(body);
  }

  // The first solid collider on the object that can shape a body.
  Collider* sc = nullptr;
  for (Collider* c : b->gameObject()->GetComponents<Collider>())
    if (c->world_ == this && c->shape_ && !c->isTrigger_ && c->canDriveBody() && c->body_ == b) {
      sc = c;
      break;
    }
  Collider* old = b->shapeCollider_;
  b->shapeCollider_ = sc;
  if (old && old != sc) {
    old->drivesBody_ = false;
    if (old->world_ == this) rebuildCollider(old);
  }
  if (sc && !sc->drivesBody_) {
    im.dropObject(sc);
    sc->drivesBody_ = true;
  }

  Transform* t = b->transform();
  b->offset_ = sc ? Vector3::Scale(sc->scale_, sc->shapeCenter()) : Vector3::zero();
  body->setCollisionShape(sc ? sc->shape_ : static_cast<btCollisionShape*>(&im.emptyShape));
  body->setUserPointer(sc);
  body->setUserIndex2(b->GetInstanceID());
  Quaternion r = t->rotation();
  btTransform pose = toBt(t->position() + r * b->offset_, r);
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);

  unsigned roles = kRoleMover | (sc ? kRoleSolid : 0u);
  int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b->isKinematic_) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    roles |= kRoleDynamic;
    // Turned dynamic: it starts at rest, as a body moved only through its transform was.
    if (body->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) {
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    }
    body->setCollisionFlags(flags);
    btScalar m = b->mass_ > 1e-6f ? b->mass_ : btScalar(1e-6);
    btVector3 inertia(0, 0, 0);
    if (sc) sc->shape_->calculateLocalInertia(m, inertia);
    body->setMassProps(m, inertia);
  }
  body->updateInertiaTensor();
  if (b->useGravity_) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  b->version_ = t->version();
  im.world.addRigidBody(body, LayerMask::bitOf(b->gameObject()->layer()), static_cast<int>(roles));
  im.grid.add(body);
  if (b->isKinematic_)
    body->forceActivationState(DISABLE_DEACTIVATION);
  else {
    body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  if (sc) {
    chainStamp(sc->transform(), sc->stamp_, sc->chain_);
    sc->layer_ = sc->gameObject()->layer();
    sc->roles_ = roles;
  }
}

void PhysicsWorld::controllerMoved(CharacterController* cc) {
  btCollisionObject* o = cc->object_;
  if (!o) return;
  Transform* t = cc->transform();
  cc->lastPos_ = t->position();
  Vector3 p = cc->lastPos_ + t->rotation() * Vector3::Scale(cc->scale_, static_cast<Collider*>(cc)->shapeCenter());
  o->getWorldTransform().setOrigin(toBt(p));
  if (inBullet(o)) impl_->world.updateSingleAabb(o);
  impl_->grid.update(o);
  chainStamp(t, cc->stamp_, cc->chain_);
}

bool PhysicsWorld::sweepController(const CharacterController* cc, Vector3 from, Vector3 to, SweepHit& out) const {
  if (!cc->shape_ || !cc->shape_->isConvex()) return false;
  btVector3 a = toBt(from), b = toBt(to);
  if ((b - a).length2() < 1e-12) return false;
  auto* shape = static_cast<const btConvexShape*>(cc->shape_);
  SweepFilter cb(a, b, cc->GetInstanceID());
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = -1;
  cb.passes = g_ignoredLayers[static_cast<size_t>(cc->gameObject()->layer() & (LayerMask::kLayerCount - 1))];
  btTransform ta(btMatrix3x3::getIdentity(), a), tb(btMatrix3x3::getIdentity(), b);
  {
    btVector3 lo, hi;
    sweptBox(shape, ta.getBasis(), a, b, lo, hi);
    bool done = impl_->grid.query(lo, hi, [&](btCollisionObject* o) {
      if (cb.m_closestHitFraction == btScalar(0)) return false;
      if (cb.needsCollision(o->getBroadphaseHandle()))
        btCollisionWorld::objectQuerySingle(shape, ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb, 0);
      return true;
    });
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
      btTransform inv = x.inverse();
      MeshSweep ms;
      ms.centre = inv * a;
      ms.motion = inv.getBasis() * (b - a);
      btVector3 worldAxis(0, 0, 0);
      worldAxis[up] = 1;
      ms.axis = inv.getBasis() * worldAxis;
      ms.halfSegment = half;
      ms.radius = radius;
      ms.best.t = fraction;
      btVector3 lo, hi;
      sweptBox(shape, inv.getBasis(), ms.centre, ms.centre + ms.motion, lo, hi);
      const btCollisionShape* meshShape = o->getCollisionShape();
      const TriangleGrid* grid = triangleGridOf(meshShape);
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

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixedStep(float dt) {
  auto& im = *impl_;
  im.dt = dt;
  auto& w = im.world;
  im.optimizeIfNeeded();

  // 1. Transforms into the world: only what moved.
  for (size_t i = 0; i < im.colliders.size(); ++i) {
    Collider* c = im.colliders[i];
    if (c->drivesBody_ || !c->object_) continue;
    Transform* t = c->transform();
    unsigned stamp;
    size_t chain;
    chainStamp(t, stamp, chain);
    int layer = c->gameObject()->layer();
    if (layer != c->layer_) {
      c->layer_ = layer;
      c->object_->getBroadphaseHandle()->m_collisionFilterGroup = LayerMask::bitOf(layer);
    }
    if (stamp == c->stamp_ && chain == c->chain_) continue;
    if (chain != c->chain_) {  // new parent: owner and scale may have changed
      rebuildCollider(c);
      continue;
    }
    c->stamp_ = stamp;
    Vector3 s = t->lossyScale();
    if (!nearlyEqual(s, c->scale_)) {
      rebuildCollider(c);
      continue;
    }
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    if (nearlyEqual(pos, c->lastPos_) && (c->isController() || rot == c->lastRot_)) continue;
    c->lastPos_ = pos;
    Vector3 p = pos + rot * Vector3::Scale(s, c->shapeCenter());
    if (!c->isController()) c->lastRot_ = rot;
    c->object_->setWorldTransform(toBt(p, c->lastRot_));
    if (inBullet(c->object_)) refreshBox(w, c->object_);
    im.grid.update(c->object_);
  }
  for (Rigidbody* b : im.bodies) {
    btRigidBody* body = b->body_;
    Transform* t = b->transform();
    int group = LayerMask::bitOf(b->gameObject()->layer());
    if (body->getBroadphaseHandle() && body->getBroadphaseHandle()->m_collisionFilterGroup != group)
      body->getBroadphaseHandle()->m_collisionFilterGroup = group;
    if (b->isKinematic_) {
      unsigned stamp;
      size_t chain;
      chainStamp(t, stamp, chain);
      if (stamp == b->stamp_ && chain == b->chain_) continue;
      b->stamp_ = stamp;
      b->chain_ = chain;
      // The interpolation pose stays at the old one, so Bullet derives the kinematic
      // velocity from the move and dynamic bodies are pushed the way it went.
      Quaternion r = t->rotation();
      body->setWorldTransform(toBt(t->position() + r * b->offset_, r));
      im.grid.update(body);
    } else {
      if (t->version() != b->version_) {  // game code placed it
        Quaternion r = t->rotation();
        body->setWorldTransform(toBt(t->position() + r * b->offset_, r));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        im.grid.update(body);
        body->activate(true);
        b->version_ = t->version();
      }
      if (body->isActive() && (b->drag_ > 0 || b->angularDrag_ > 0)) {
        body->setLinearVelocity(body->getLinearVelocity() * std::max(0.f, 1.f - b->drag_ * dt));
        body->setAngularVelocity(body->getAngularVelocity() * std::max(0.f, 1.f - b->angularDrag_ * dt));
      }
    }
  }

  // 2. One step of exactly dt; simple trigger pairs are collected on the way.
  im.joinNearDynamic(++im.stepCount);
  im.current.clear();
  im.dispatcher.touching = &im.current;
  w.stepSimulation(dt, 0, dt);
  im.dispatcher.touching = nullptr;
  im.findFreePairs();

  // 3. Dynamic bodies back into their transforms, in world space.
  for (Rigidbody* b : im.bodies) {
    if (b->isKinematic_) continue;
    btRigidBody* body = b->body_;
    Transform* t = b->transform();
    unsigned stamp;
    size_t chain;
    if (!body->isActive()) {
      // Asleep, but a moving parent would still carry it off.
      chainStamp(t, stamp, chain);
      if (stamp == b->stamp_ && chain == b->chain_) continue;
    }
    im.grid.update(body);
    const btTransform& x = body->getWorldTransform();
    Quaternion r = fromBt(x.getRotation());
    t->SetPositionAndRotation(fromBt(x.getOrigin()) - r * b->offset_, r);
    b->version_ = t->version();
    chainStamp(t, b->stamp_, b->chain_);
  }

  // 4. Trigger pairs that really overlap: those found above and the narrow phase's manifolds.
  int n = im.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
    if (!touching) continue;
    Collider* a = colliderOf(o0);
    Collider* b = colliderOf(o1);
    if (!a || !b) continue;
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
    im.current.push_back({a->GetInstanceID(), b->GetInstanceID(), a, b});
  }
  std::sort(im.current.begin(), im.current.end());
  im.current.erase(std::unique(im.current.begin(), im.current.end()), im.current.end());

  // Exits before enters: leaving one zone and entering the next in a step ends inside.
  im.events.clear();
  {
    size_t i = 0, j = 0;
    while (i < im.previous.size() || j < im.current.size()) {
      if (j == im.current.size() || (i < im.previous.size() && im.previous[i] < im.current[j])) {
        im.events.push_back({im.previous[i].a, im.previous[i].b, false});
        ++i;
      } else if (i == im.previous.size() || im.current[j] < im.previous[i]) {
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    i = j = 0;
    while (j < im.current.size()) {
      if (i < im.previous.size() && im.previous[i] < im.current[j]) {
        ++i;
      } else if (i < im.previous.size() && im.previous[i] == im.current[j]) {
        ++i;
        ++j;
      } else {
        im.events.push_back({im.current[j].a, im.current[j].b, true});
        ++j;
      }
    }
  }
  im.previous.swap(im.current);

  // 5. Hand out, after the step. Receivers may disable or destroy anything: every
  //    collider and object is re-checked through its handle before each call.
  if (im.events.empty()) return;
  std::vector<Impl::Event> events;
  events.swap(im.events);
  auto live = [this](const Ref<Collider>& r) {
    Collider* c = r.get();
    return c && c->world_ == this ? c : nullptr;
  };
  // The receiver must still be in this world; the other side only has to exist, so a coin
  // that hides itself on contact is still reported to the racer that touched it.
  auto deliver = [&](const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    Collider* s = live(self);
    if (!s || !other) return;
    Ref<GameObject> go(s->gameObject());
    auto& comps = go->components();
    for (size_t k = 0; go && k < comps.size(); ++k) {
      Component* comp = comps[k].get();
      if (!comp->alive() || !(comp->hookMask() & kHookTrigger)) continue;
      auto* beh = static_cast<Behaviour*>(comp);
      if (!beh->isActiveAndEnabled()) continue;
      Collider* o = other.get();
      if (!o) return;
      if (enter)
        beh->OnTriggerEnter(*o);
      else
        beh->OnTriggerExit(*o);
    }
  };
  for (auto& e : events) {
    if (!live(e.a) || !live(e.b)) continue;
    deliver(e.a, e.b, e.enter);
    deliver(e.b, e.a, e.enter);
  }
  events.clear();
  if (im.events.empty()) im.events.swap(events);  // keep the capacity
}

// ---------------------------------------------------------------- queries

namespace {
constexpr float kMaxRay = 1e5f;

void fillHit(RaycastHit& h, const btCollisionObject* o, const btVector3& point, const btVector3& normal, float dist) {
  h.point = fromBt(point);
  h.normal = fromBt(normal.length2() > 0 ? normal.normalized() : normal);
  h.distance = dist;
  h.collider = colliderOf(o);
}
}  // namespace

// The registered body the world already knows: no hierarchy search per hit.
void PhysicsWorld::attachBody(RaycastHit& h) {
  h.rigidbody = h.collider ? h.collider->body_ : nullptr;
  if (h.collider) {
    // Re-parented since the last step: the cached body may be out of date.
    unsigned stamp;
    size_t chain;
    chainStamp(h.collider->transform(), stamp, chain);
    if (chain != h.collider->chain_) h.rigidbody = h.collider->attachedRigidbody();
  }
  h.transform = h.rigidbody ? h.rigidbody->transform() : (h.collider ? h.collider->transform() : nullptr);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction q) const {
  float len = direction.magnitude();
  if (len < 1e-12f || !(maxDistance > 0.f)) return false;
  Vector3 d = direction / len;
  float dist = std::min(maxDistance, kMaxRay);
  btVector3 a = toBt(origin), b = toBt(origin + d * dist);
  bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  RayFilter cb(a, b, layerMask, triggers);
  btTransform ta(btMatrix3x3::getIdentity(), a), tb(btMatrix3x3::getIdentity(), b);
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  bool done = impl_->grid.query(lo, hi, [&](btCollisionObject* o) {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
    if (const TriangleGrid* grid = triangleGridOf(o->getCollisionShape())) {
      btTransform inv = o->getWorldTransform().inverse();
      btVector3 from = inv * a, to = inv * b, tlo = from, thi = from;
      tlo.setMin(to);
      thi.setMax(to);
      GridRay ray(from, to, &cb, o);
      if (grid->query(tlo, thi, [&](int index, const btVector3* tri) {
            btVector3 v[3] = {tri[0], tri[1], tri[2]};
            ray.processTriangle(v, 0, index);
            return true;
          }))
        return true;
    }
    btCollisionWorld::rayTestSingle(ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    return true;
  });
  if (!done) {
    impl_->world.rayTest(a, b, cb);
    impl_->forFree([&](const btVector3& lo, const btVector3& hi) { return rayCrossesBox(a, b, lo, hi); },
                     [&](btCollisionObject* o) {
                       if (cb.needsCollision(o->getBroadphaseHandle()))
                         btCollisionWorld::rayTestSingle(ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb);
                     });
  }
  if (!cb.hasHit()) return false;
  if (hit) {
    fillHit(*hit, cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    attachBody(*hit);
  }
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction q) const {
  std::vector<RaycastHit> out;
  float len = direction.magnitude();
  if (len < 1e-12f || !(maxDistance > 0.f)) return out;
  Vector3 d = direction / len;
  float dist = std::min(maxDistance, kMaxRay);
  btVector3 a = toBt(origin), b = toBt(origin + d * dist);
  bool triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  AllRayFilter cb(a, b, layerMask, triggers);
  impl_->world.rayTest(a, b, cb);
  {
    btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    impl_->forFree([&](const btVector3& lo, const btVector3& hi) { return rayCrossesBox(a, b, lo, hi); },
                   [&](btCollisionObject* o) {
                     if (cb.needsCollision(o->getBroadphaseHandle()))
                       btCollisionWorld::rayTestSingle(ta, tb, o, o->getCollisionShape(), o->getWorldTransform(), cb);
                   });
  }
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
    RaycastHit h;
    fillHit(h, cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i], cb.m_hitFractions[i] * dist);
    attachBody(h);
    // A mesh reports every triangle crossed; keep the nearest hit of each collider.
    auto it = std::find_if(out.begin(), out.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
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
  if (!(radius >= 0.f)) return out;
  btSphereShape shape(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(position)));
  OverlapFilter cb;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = layerMask;
  cb.triggers = q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  cb.out = &out;
  impl_->world.contactTest(&probe, cb);
  {
    btVector3 plo, phi;
    shape.getAabb(probe.getWorldTransform(), plo, phi);
    impl_->forFree([&](const btVector3& lo, const btVector3& hi) { return TestAabbAgainstAabb2(plo, phi, lo, hi); },
                   [&](btCollisionObject* o) {
                     if (cb.needsCollision(o->getBroadphaseHandle())) impl_->world.contactPairTest(&probe, o, cb);
                   });
  }
  std::sort(out.begin(), out.end(), [](Collider* x, Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
  return out;
}

}  // namespace hr
