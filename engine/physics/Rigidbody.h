#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

class btRigidBody;

namespace hr {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // mass × distance / time², spread over the fixed step
  Acceleration,    // distance / time², mass ignored
  Impulse,         // mass × distance / time, at once
  VelocityChange,  // distance / time, at once, mass ignored
};

// A body moved by the physics step (dynamic) or by game code (kinematic). Its shape is
// the first solid, enabled box, sphere or capsule collider on the same object; other
// colliders on it and below follow its transform. A dynamic body writes its world pose
// to the transform after every step, so a child body made dynamic leaves its parent's
// motion and moves in world space.
class Rigidbody : public Behaviour {
  HR_COMPONENT(Rigidbody)

 public:
  bool executeInEditMode() const override { return true; }
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void set_mass(float m);
  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool k);
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool g);
  float drag() const { return drag_; }
  void set_drag(float d) { drag_ = d < 0.f ? 0.f : d; }
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float d) { angularDrag_ = d < 0.f ? 0.f : d; }

  Vector3 velocity() const;
  void set_velocity(Vector3 v);
  // Radians per second, world axes.
  Vector3 angularVelocity() const;
  void set_angularVelocity(Vector3 w);
  // World position of the body (its transform's position).
  Vector3 position() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Pushes the body along the line from `position`, lowered by `upwardsModifier`, to
  // the body's centre, with a strength falling linearly from `force` at the centre of
  // the explosion to zero at `radius` (radius 0: full strength at any distance).
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0.f,
                         ForceMode mode = ForceMode::Force);
  // Kinematic bodies reach the pose at the next step; dynamic ones are placed there.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void visit(FieldVisitor& v) override {
    Behaviour::visit(v);
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;

  // --- owned by PhysicsWorld while registered ---
  PhysicsWorld* world_ = nullptr;
  int index_ = -1;
  btRigidBody* body_ = nullptr;
  Collider* shapeCollider_ = nullptr;  // whose shape the body uses; null: no solid shape
  Vector3 offset_;                     // shape centre from the transform, local, scaled
  unsigned version_ = 0;               // own transform version after the last write-back
  unsigned stamp_ = 0;                 // parent chain at the last sync or write-back
  size_t chain_ = 0;
  Vector3 pendingVelocity_;            // kept while unregistered
  Vector3 pendingAngular_;
};

}  // namespace hr
