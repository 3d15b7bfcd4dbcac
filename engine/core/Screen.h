#pragma once

namespace hr::Screen {
// Size of the game screen in pixels (the window, or --width x --height headless).
int width();
int height();
}  // namespace hr::Screen
