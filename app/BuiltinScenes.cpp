/*
 * Registers two scenes whose builders each create one tagged camera object, and the second also
 * logs a warning.
 */
#include "app/BuiltinScenes.h"

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"

namespace hr::app {

void RegisterBuiltinScenes(Engine& engine) {
  engine.scenes().add("Empty", [](Engine& e) {
    GameObject* cam = e.createObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
  });
  // Skipped when the name is already taken, so a "LoadScene" registered before this call keeps its
  // own builder.
  if (!engine.scenes().has("LoadScene")) {
    engine.scenes().add("LoadScene", [](Engine& e) {
      Debug::LogWarning("LoadScene: the game's scenes are not built into this binary; running an empty placeholder");
      GameObject* cam = e.createObject(kPlaceholderObject);
      cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    });
  }
}

}  // namespace hr::app
