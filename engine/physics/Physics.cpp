/*
 * Forwards the free query functions and settings to a PhysicsWorld and keeps no state of its own.
 * Queries, gravity and the trigger default look up the current world on each call, so they act on
 * whichever world is current at that moment. Layer pairs go through static functions of
 * PhysicsWorld instead and need no current world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace hr::Physics {

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  return PhysicsWorld::current().raycast(origin, direction, &hit, maxDistance, layerMask, q);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // The null hit asks for a plain yes or no, and the world then skips filling in the hit details.
  return PhysicsWorld::current().raycast(origin, direction, nullptr, maxDistance, layerMask, q);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  return PhysicsWorld::current().raycast(ray.origin, ray.direction, &hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                   QueryTriggerInteraction q) {
  return PhysicsWorld::current().raycastAll(origin, direction, maxDistance, layerMask, q);
}

std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction q) {
  return PhysicsWorld::current().overlapSphere(position, radius, layerMask, q);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::SetLayersIgnored(layer1, layer2, ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) { return PhysicsWorld::LayersIgnored(layer1, layer2); }

Vector3 gravity() { return PhysicsWorld::current().gravity(); }
// Changes just the world that is current now.
void set_gravity(Vector3 g) { PhysicsWorld::current().set_gravity(g); }
bool queriesHitTriggers() { return PhysicsWorld::current().queriesHitTriggers; }
void set_queriesHitTriggers(bool b) { PhysicsWorld::current().queriesHitTriggers = b; }

}  // namespace hr::Physics
