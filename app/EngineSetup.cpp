#include "app/EngineSetup.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/services/RunHooks.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"  // UiModule.h needs the complete type
#include "engine/ui/UiModule.h"

namespace hr::app {

void AddEngineModules(Engine& engine) {
  RunHooks::of(engine);
  PhysicsWorld::of(engine);
  TweenModule::Of(engine);
  if (!engine.module<UiModule>()) engine.addModule<UiModule>(engine);
}

}  // namespace hr::app
