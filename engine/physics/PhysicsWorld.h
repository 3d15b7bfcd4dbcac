#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace hr {

class CharacterController;
class Collider;
class Rigidbody;

// The engine's physics: a Bullet collision world stepped once per fixed step. Colliders
// and bodies create it on demand in their engine, so scenes and tests need no set-up.
//
// Each step: sync moved transforms into the world, step it once with the fixed dt, write
// dynamic bodies back to their transforms, then find the trigger pairs that really
// overlap and hand out enter/exit after the step, never during it.
class PhysicsWorld : public EngineModule {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The engine's world, created when absent.
  static PhysicsWorld& of(Engine& e);
  static PhysicsWorld& current() { return of(Engine::current()); }
  // The layer pairs whose colliders pass through each other (Physics::IgnoreLayerCollision).
  static void SetLayersIgnored(int layer1, int layer2, bool ignore);
  static bool LayersIgnored(int layer1, int layer2);

  void fixedStep(float dt) override;

  Vector3 gravity() const { return gravity_; }
  void set_gravity(Vector3 g);
  bool queriesHitTriggers = true;

  bool raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction q) const;
  std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction q) const;
  std::vector<Collider*> overlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) const;

  size_t colliderCount() const;
  size_t bodyCount() const;
  // Trigger pairs overlapping after the last step.
  size_t triggerPairCount() const;

  // --- for colliders, bodies and controllers ---
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void rebuildCollider(Collider* c);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);
  void rebuildBody(Rigidbody* b);
  // After a controller moved itself: its collision object follows at once.
  void controllerMoved(CharacterController* cc);
  // Sweeps the controller's capsule from `from` by `motion` (world, the capsule's centre);
  // false when nothing solid is in the way. The motion is passed apart from the start:
  // far from the origin, a short step taken as the difference of two positions loses the
  // digits that say which way it goes.
  struct SweepHit {
    float fraction;
    Vector3 normal;
    Vector3 point;
  };
  bool sweepController(const CharacterController* cc, Vector3 from, Vector3 motion, SweepHit& out) const;

 private:
  static void attachBody(RaycastHit& h);
  static void findOwners(Collider* c, const PhysicsWorld* w, Rigidbody*& body, Behaviour*& owner);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0.f, -9.81f, 0.f};
};

}  // namespace hr
