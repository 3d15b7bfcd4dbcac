#pragma once
#include <limits>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Bounds.h"
#include "engine/physics/RaycastHit.h"

namespace hr {

// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Queries against the current engine's physics world.
namespace Physics {

constexpr int kIgnoreRaycastLayer = 2;
constexpr int AllLayers = -1;
// Every layer but "Ignore Raycast".
constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Nearest hit of the ray on the masked layers. Triggers are hit unless told otherwise
// (see queriesHitTriggers).
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = DefaultRaycastLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Every collider the ray crosses (nearest hit of each), nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                   int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
// Colliders touching or inside the sphere.
std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

// Colliders on these two layers pass through each other: they never touch, block a
// controller or send trigger messages, as in the common engine. A project setting like the
// layer names, shared by every engine; pairs already touching keep their contact.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);

Vector3 gravity();
void set_gravity(Vector3 g);
// The default of UseGlobal queries: true, as in the common engine.
bool queriesHitTriggers();
void set_queriesHitTriggers(bool b);

}  // namespace Physics
}  // namespace hr
