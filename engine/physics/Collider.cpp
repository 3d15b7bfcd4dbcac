/*
 * Ties a collider to its physics world: enabling registers it, disabling removes it, and a changed
 * shape or trigger state asks for a rebuild. While world_ is null, changes only update the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace hr {

Collider::Collider() = default;

Collider::~Collider() {
  // Normally gone already: the engine disables a collider before destroying it.
  if (world_) world_->removeCollider(this);
  delete object_;
  delete shape_;
}

void Collider::set_isTrigger(bool t) {
  if (isTrigger_ == t) return;
  isTrigger_ = t;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr; }

Bounds Collider::bounds() const {
  const btCollisionObject* o = object_;
  // A shape that drives a body has no collision object of its own, so the body's transform places
  // the box.
  if (drivesBody_ && body_) o = static_cast<const btCollisionObject*>(body_->body_);
  if (!o || !shape_) return Bounds(gameObject() ? transform()->position() : Vector3::zero(), Vector3::zero());
  btVector3 lo, hi;
  shape_->getAabb(o->getWorldTransform(), lo, hi);
  return Bounds::FromMinMax(fromBt(lo), fromBt(hi));
}

void Collider::OnEnable() { PhysicsWorld::of(gameObject()->engine()).addCollider(this); }

void Collider::OnDisable() {
  if (world_) world_->removeCollider(this);
}

void Collider::shapeChanged() {
  if (world_) world_->rebuildCollider(this);
}

}  // namespace hr
