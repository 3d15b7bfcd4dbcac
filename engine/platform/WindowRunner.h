#pragma once
#include <functional>
#include <string>

#include "engine/platform/WindowApp.h"

namespace hr {

// Opens the window, attaches the renderer, SDL input, haptics rumble and audio to `engine`,
// and runs frames driven by real time (frame dt = real elapsed, capped by the engine) until
// quit or `seconds` of game time. Calls onFrame() after each engine frame. Returns 0, or 2
// with `error` set when no window/GL context can be had (1 when a screenshot could not be
// written).
int RunWindowed(Engine& engine, const WindowOptions& opt, const std::function<void()>& onFrame,
                std::string& error);

}  // namespace hr
