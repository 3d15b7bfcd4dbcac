#pragma once
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"

class btCollisionObject;
class btCollisionShape;

namespace hr {

class PhysicsWorld;
class Rigidbody;

// Base of every collider: a shape on its object's layer, solid or a trigger volume. It
// follows its transform (lossy scale applied to the shape) whether the object is static,
// moved by game code or driven by a rigid body. Disabled or inactive colliders take no
// part in contacts, sweeps or ray casts.
class Collider : public Behaviour {
 public:
  bool executeInEditMode() const override { return true; }
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool t);
  // The rigid body on this object or its nearest ancestor that has one, else null.
  Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned box around the shape (empty at the position while unregistered).
  Bounds bounds() const;

  void visit(FieldVisitor& v) override {
    Behaviour::visit(v);
    v("isTrigger", isTrigger_);
  }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A new collision shape for the given lossy scale, centre offset excluded; null when
  // the collider has nothing to collide with (a mesh collider without a mesh).
  virtual btCollisionShape* buildShape(Vector3 lossyScale) const = 0;
  // Shape centre in the object's local space (before scale).
  virtual Vector3 shapeCenter() const = 0;
  // Triangle meshes cannot drive a dynamic body.
  virtual bool canDriveBody() const { return true; }
  virtual bool isController() const { return false; }
  // Setters of shape fields call this so the world rebuilds the shape.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  friend class Rigidbody;

  bool isTrigger_ = false;

  // --- owned by PhysicsWorld while registered ---
  PhysicsWorld* world_ = nullptr;
  int index_ = -1;                          // slot in the world's collider list
  int freeIndex_ = -1;                      // slot among objects kept out of Bullet's broadphase
  btCollisionObject* object_ = nullptr;     // own collision object (null when it shapes a body)
  btCollisionShape* shape_ = nullptr;
  Rigidbody* body_ = nullptr;               // attached rigid body
  Behaviour* owner_ = nullptr;              // nearest rigid body or controller, self or above
  bool drivesBody_ = false;                 // this shape is its body's collision shape
  unsigned roles_ = 0;
  unsigned stamp_ = 0;                      // versions along the parent chain at last sync
  size_t chain_ = 0;                        // parent chain identity at last sync
  int layer_ = -1;
  Vector3 scale_;
  Vector3 lastPos_;
  Quaternion lastRot_;
};

}  // namespace hr
