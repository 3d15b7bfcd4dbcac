#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/QueryGrid.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeContact.h"
#include "engine/physics/detail/TriangleGrid.h"

namespace hr {

using namespace physics_detail;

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

// The nearest registered rigid body and the nearest registered body or controller. Only
// what is in this world counts: a body on its way out (its OnDisable, its destruction) is
// still enabled and alive while it lets go of its colliders, and must not be found again.
void PhysicsWorld::findOwners(Collider* c, const PhysicsWorld* w, Rigidbody*& body, Behaviour*& owner) {
  body = nullptr;
  owner = nullptr;
  for (Transform* t = c->transform(); t && !body; t = t->parent()) {
    for (auto& comp : t->gameObject()->components()) {
      if (!comp->alive() || !comp->isBehaviour()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == w) {
        body = rb;
        if (!owner) owner = rb;
      } else if (auto* cc = dynamic_cast<CharacterController*>(comp.get());
                 cc && static_cast<Collider*>(cc)->world_ == w) {
        if (!owner) owner = cc;
      }
    }
  }
}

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
  im.forgetHistoryIfEmpty();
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
  // Controllers and whatever they carry, and whatever rides on a kinematic body, stay out of
  // the broadphase: a racer's parts (its rag-doll pieces wait as kinematic bodies) move every
  // step, and keeping them in Bullet's trees costs a box update and a tree walk each, where
  // the grid finds their few pairs. A knock-out turns the pieces solid and dynamic, and their
  // shapes go to Bullet as the bodies' own.
  bool free = c->isController() || (c->owner_ && (!c->body_ || c->body_->isKinematic_));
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
  // Movers live in the broadphase's moving set, which Bullet tidies as it goes; only static
  // shapes (a scene being built) need the whole trees rebuilt. A knock-out's parts are movers.
  if (!c->owner_) im.noteAdded();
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
  im.forgetHistoryIfEmpty();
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
  int flags =
      body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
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
  // A kinematic body without a shape touches nothing and only follows its transform: kept
  // out of the world, it costs no box update or tree walk each step (a racer's rag-doll
  // parts wait like this until a knock-out turns them dynamic).
  if (b->isKinematic_ && !sc) return;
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

}  // namespace hr
