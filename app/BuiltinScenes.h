#pragma once
#include "engine/core/Engine.h"

namespace hr::app {

// Name of the placeholder that stands in for "LoadScene" while the game's scenes are absent.
inline constexpr const char* kPlaceholderObject = "LoadScene placeholder (game scenes not built in)";

// Registers the runner's own scenes: "Empty" (a camera and nothing else, for smoke runs),
// and, only when the game has not registered one, a placeholder "LoadScene" that says so
// in the log. Call after the game has registered its scenes.
void RegisterBuiltinScenes(Engine& engine);

}  // namespace hr::app
