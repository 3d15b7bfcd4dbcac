/*
 * Keeps a body's settings and passes them to a Bullet body that the physics world creates in
 * `OnEnable` and deletes in `OnDisable`. Setters store the value first, then have the world
 * rebuild the body from it if registered. Velocities, forces and torques go straight to Bullet and
 * skip kinematic bodies, while position and rotation go through the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // `removeBody` clears `world_`, so a body already disabled is not removed twice.
  if (world_) world_->removeBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::of(gameObject()->engine()).addBody(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->removeBody(this);
}

void Rigidbody::set_mass(float m) {
  // Zero, negative and NaN all end up as 1e-7, since Bullet takes mass 0 as immovable.
  mass_ = m > 1e-7f ? m : 1e-7f;
  if (world_) world_->rebuildBody(this);
}

void Rigidbody::set_isKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  if (world_) world_->rebuildBody(this);
}

void Rigidbody::set_useGravity(bool g) {
  if (useGravity_ == g) return;
  useGravity_ = g;
  if (world_) world_->rebuildBody(this);
}

Vector3 Rigidbody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::set_velocity(Vector3 v) {
  // Stored even without a Bullet body: `addBody` starts the new one with it, and `removeBody`
  // saves the live velocity back here.
  pendingVelocity_ = v;
  if (!body_ || isKinematic_) return;
  body_->setLinearVelocity(toBt(v));
  body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) : pendingAngular_; }

void Rigidbody::set_angularVelocity(Vector3 w) {
  pendingAngular_ = w;
  if (!body_ || isKinematic_) return;
  body_->setAngularVelocity(toBt(w));
  body_->activate(true);
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    // Bullet divides by mass, so this cancels it: mass 2 and acceleration 3 give force 6.
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + v); break;
  }
  // Applying a force does not wake a sleeping Bullet body by itself.
  body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btVector3 v = toBt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(v); break;
    // Inverting the inverse inertia tensor gives the world inertia, the rotational counterpart of
    // multiplying by mass.
    case ForceMode::Acceleration: body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + v); break;
  }
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!body_ || isKinematic_) return;
  Vector3 centre = fromBt(body_->getCenterOfMassPosition());
  float dist = Vector3::Distance(centre, position);
  if (radius > 0.f && dist >= radius) return;
  // Distance is taken to the real centre, not the lowered one: force 10, radius 4, distance 1 push
  // with 7.5.
  float falloff = radius > 0.f ? 1.f - dist / radius : 1.f;
  // Lowering the apparent centre tilts the push upwards.
  Vector3 dir = centre - (position - Vector3(0.f, upwardsModifier, 0.f));
  // A body right on the lowered centre has no direction to normalize, so it goes straight up.
  dir = dir.sqrMagnitude() > 1e-12f ? dir.normalized() : Vector3::up();
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 p) { transform()->set_position(p); }

void Rigidbody::MoveRotation(Quaternion q) { transform()->set_rotation(q); }

void Rigidbody::Sleep() {
  if (body_ && !isKinematic_) {
    // Cleared first, or the old motion would resume on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

}  // namespace hr
