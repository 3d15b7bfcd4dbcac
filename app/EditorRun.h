#pragma once
#include <ostream>

#include "app/Options.h"

namespace hr::app {

// `hillrush --edit FILE`: the track editor in a window, on a copy of the game's engine with
// preferences in memory only (a test race in the editor adds no money to the player's).
// Takes --width/--height (1280x720 by default), --seed, --seconds, --input (key lines too),
// --screenshot and --verbose. Exit 2 for a file that exists but does not load, or no window.
int RunEditor(const Options& options, std::ostream& err);

}  // namespace hr::app
