/*
 * Prepares an engine for use in two steps: its modules first, then, once a renderer exists, the
 * ray cast that finds the road under a point.
 */
#include "app/EngineSetup.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderModule.h"
#include "content/run/RunHooks.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"  // UiModule.h needs the complete type
#include "engine/ui/UiModule.h"

namespace hr::app {

void AddEngineModules(Engine& engine) {
  RunHooks::of(engine);
  PhysicsWorld::of(engine);
  TweenModule::Of(engine);
  // The check keeps a second call from adding another interface module.
  if (!engine.module<UiModule>()) engine.addModule<UiModule>(engine);
}

void AttachGroundProbe(Engine& engine) {
  auto* renderer = engine.module<RenderModule>();
  if (!renderer) return;
  const int roadMask = LayerMask::GetMask("Road");
  renderer->groundProbe = [roadMask](Vector3 from, Vector3& hit, Vector3& normal) {
    RaycastHit h;
    // Starting 0.5 above the point and running 60, the ray reaches 59.5 below it; hit and normal
    // stay untouched on a miss.
    if (!Physics::Raycast(from + Vector3::up() * 0.5f, Vector3::down(), h, 60.f, roadMask)) return false;
    hit = h.point;
    normal = h.normal;
    return true;
  };
}

}  // namespace hr::app
