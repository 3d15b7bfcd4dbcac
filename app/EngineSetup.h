#pragma once
#include "engine/core/Engine.h"

namespace hr::app {

// Plugs the engine's subsystems into a fresh engine in frame order: the run hooks, the
// physics world (first, so whatever is added later sees the state after the step), tweens
// and the interface. Audio is left to the platform (device) or to first use (silent).
void AddEngineModules(Engine& engine);

// Lets the window's renderer lay blob shadows on the road under each object, slopes and
// banking included. Call once the window has attached the renderer.
void AttachGroundProbe(Engine& engine);

}  // namespace hr::app
