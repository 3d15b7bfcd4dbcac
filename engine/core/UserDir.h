#pragma once

#include <string>

namespace hr {

// The game's folder under one of the user's base directories: $`xdgVar` when it is set and not
// empty, else $HOME/`homeFallback` (the current folder when there is no HOME), then "hillrush".
std::string UserDir(const char* xdgVar, const char* homeFallback);

}  // namespace hr
