// The physics step: transforms into the world, the solver, bodies back out, and the trigger
// pairs diffed against the last step's into enter and exit events.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

}  // namespace

namespace physics_detail {

// A trigger pair is worth its exact test only when a component on one of its objects can
// hear its enter and exit; the others would be found and handed to nobody.
bool heard(const Collider* a, const Collider* b) {
  return (a && a->gameObject()->hearsTriggers()) || (b && b->gameObject()->hearsTriggers());
}

void TriggerDispatcher::nearPair(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
    if (!d.needsCollision(o0, o1)) return;
    int touch = heard(colliderOf(o0), colliderOf(o1)) ? ShapesTouch(o0, o1) : 0;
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

}  // namespace physics_detail

void PhysicsWorld::Impl::findFreePairs(bool ofBodies) {
  auto consider = [&](btCollisionObject* f, btCollisionObject* o) {
    if (o == f) return;
    // What the object itself tells first (most neighbours fail here): solid against solid is
    // the solver's business (see joinNearDynamic), and one owner's shapes never pair.
    if (!((f->getCollisionFlags() | o->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return;
    if (const int w = f->getUserIndex2(); w != 0 && w == o->getUserIndex2()) return;
    Collider* a = colliderOf(f);
    Collider* b = colliderOf(o);
    if (!a || !b) return;
    // Two free objects pair once: a body's part with a controller's after the step (neither
    // moves in it), two of one kind from the one listed first.
    if (b->freeIndex_ >= 0 && b->object_ == o) {
      const bool otherOfBodies = b->body_ != nullptr;
      if (ofBodies && !otherOfBodies) return;                                  // seen after the step
      if (ofBodies == otherOfBodies && b->freeIndex_ < a->freeIndex_) return;  // seen from b
    }
    if (!heard(a, b) || !pairWanted(f->getBroadphaseHandle(), o->getBroadphaseHandle()) ||
        !dispatcher.needsCollision(f, o))
      return;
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
    if ((c->body_ != nullptr) != ofBodies) continue;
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

void PhysicsWorld::Impl::joinNearDynamic(long step) {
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
      // Solid ones only: a trigger's pairs are found through the grid either way.
      if (!c || c->freeIndex_ < 0 || c->object_ != o || (c->roles_ & kRoleTrigger)) return;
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
      forFree([&](const btVector3& l, const btVector3& h) { return TestAabbAgainstAabb2(lo, hi, l, h); }, join, true);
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
  im.findFreePairs(true);
  im.dispatcher.touching = &im.current;
  w.stepSimulation(dt, 0, dt);
  im.dispatcher.touching = nullptr;
  im.findFreePairs(false);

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
  // The receivers are the object's as the event starts: one that removes itself or another
  // at once must not shift the rest past the walk (a later receiver would miss its enter and
  // still get its exit).
  std::vector<Ref<Behaviour>> receivers;
  auto deliver = [&](const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
    Collider* s = live(self);
    if (!s || !other) return;
    receivers.clear();
    for (auto& comp : s->gameObject()->components())
      if (comp->alive() && (comp->hookMask() & kHookTrigger))
        receivers.emplace_back(static_cast<Behaviour*>(comp.get()));
    for (const Ref<Behaviour>& r : receivers) {
      Behaviour* beh = r.get();
      if (!beh || !beh->isActiveAndEnabled()) continue;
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

}  // namespace hr
