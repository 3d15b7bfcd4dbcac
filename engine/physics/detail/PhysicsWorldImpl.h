#pragma once

// The physics world's own parts, shared by its files (registration, controller sweeps, the
// step and the queries). Not for use outside engine/physics.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/QueryGrid.h"
#include "engine/physics/detail/ShapeContact.h"
#include "engine/physics/detail/TriangleGrid.h"

namespace hr::physics_detail {

// What a collision object is, kept in its broadphase mask so the pair filter and the
// queries can read it without a cast. The layer bit goes in the broadphase group.
enum Role : unsigned {
  kRoleTrigger = 1u << 0,
  kRoleMover = 1u << 1,    // has a rigid body or a controller (self or above)
  kRoleDynamic = 1u << 2,  // the shape of a dynamic body
  kRoleSolid = 1u << 3,
};

inline Collider* colliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

// Per layer, the bits of the layers its colliders pass through (Physics::IgnoreLayerCollision).
inline std::array<unsigned, LayerMask::kLayerCount> g_ignoredLayers{};

// The layers a collision group (one layer's bit) passes through.
inline unsigned ignoredBy(int group) {
  unsigned g = static_cast<unsigned>(group);
  return g ? g_ignoredLayers[static_cast<size_t>(__builtin_ctz(g))] : 0u;
}

// Only two kinds of pair need the narrow phase: a dynamic body against something solid
// (the solver needs contacts) and a trigger against a mover (enter/exit). Everything
// else (controllers against the road, static against static) is never paired, which is
// what keeps a thousand controllers cheap. Shapes of one owner never pair.
inline bool pairWanted(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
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

inline bool inBullet(const btCollisionObject* o) { return o->getWorldArrayIndex() >= 0; }

// Reports whether Bullet's narrow phase finds the two shapes touching.
struct TouchResult : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0) touching = true;
    return 0;
  }
};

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

// Where a transform stands: the stamp changes with any change to its world pose (its own
// local values or those of one above it), the chain with the transform itself or a new
// parent here or above. Both are kept by the transform, so this walks nothing.
inline void chainStamp(const Transform* t, unsigned& stamp, size_t& chain) {
  stamp = t->worldVersion();
  chain = ((kChainBasis ^ reinterpret_cast<size_t>(t)) * kChainPrime ^ t->lineage()) * kChainPrime;
}

inline bool nearlyEqual(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-12f; }

// The binned triangles of an unscaled mesh collider's shape, if it has them.
inline const TriangleGrid* triangleGridOf(const btCollisionShape* s) {
  if (s->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  return static_cast<const TriangleGrid*>(s->getUserPointer());
}

// Trigger pairs of simple shapes are decided by exact tests right here, so Bullet builds
// no contact manifold for them; every other pair takes Bullet's narrow phase.
struct TriggerDispatcher : btCollisionDispatcher {
  std::vector<PairKey>* touching = nullptr;
  explicit TriggerDispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&nearPair); }

  static void nearPair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
};

}  // namespace hr::physics_detail

namespace hr {

namespace physics_detail {
// Bullet's default pools hold 4096 contact manifolds and algorithms (4 MB, every byte
// touched up front); a race keeps a few hundred. Past a pool's end Bullet allocates more.
inline btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}
}  // namespace physics_detail

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{physics_detail::poolSizes()};
  physics_detail::TriggerDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  physics_detail::PairFilter filter;
  QueryGrid grid;  // every object in the world, for short queries

  std::vector<Collider*> colliders;
  std::vector<Collider*> free;  // colliders whose object is only in the grid
  std::vector<Rigidbody*> bodies;
  std::vector<physics_detail::PairKey> previous, current;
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

  // Once the last collider and body have gone (a scene unloaded), the broadphase trees and
  // the solver start again as new: what they kept from the scene before decides the order
  // in which pairs are found and solved, so a race built again would tumble differently.
  void forgetHistoryIfEmpty() {
    if (!colliders.empty() || !bodies.empty()) return;
    broadphase.resetPool(&dispatcher);
    broadphase.m_deferedcollide = true;  // resetPool turns it off
    solver.reset();
    addedSinceOptimize = 0;
    stepsSinceAdd = 0;
  }

  // Takes the collider's own object out of the world and the grid, and deletes it.
  void dropObject(Collider* c) {
    btCollisionObject* o = c->object_;
    if (!o) return;
    grid.remove(o);
    if (physics_detail::inBullet(o)) world.removeCollisionObject(o);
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

  // Trigger pairs of the objects kept out of the broadphase, found through the grid. Those
  // riding on a rigid body (`ofBodies`) are tested before Bullet's step, when it tests its
  // own pairs, so they meet a dynamic body where it stood, as they did in Bullet's world;
  // those carried by controllers after it, where they always met it.
  void findFreePairs(bool ofBodies);

  // Controllers near an awake dynamic body join Bullet's world for a while, so the solver
  // sees them; those left alone long enough leave it again.
  void joinNearDynamic(long step);

  // Calls `fn` for each object kept out of the broadphase whose box passes `overlaps`;
  // with `alsoJoined`, those that joined Bullet's world too.
  template <class Overlaps, class Fn>
  void forFree(Overlaps&& overlaps, Fn&& fn, bool alsoJoined = false) const {
    for (Collider* c : free) {
      btCollisionObject* o = c->object_;
      if (!alsoJoined && physics_detail::inBullet(o)) continue;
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

}  // namespace hr
