#pragma once
#include "engine/ui/UiDrawList.h"

namespace hr {

class Engine;

// Fills `out` (cleared first) with the frame's interface quads in drawing order, back to front:
// root canvases by sortingOrder, each drawn depth first (a parent before its children,
// siblings in order). Colours carry the canvas groups' alpha; fully transparent quads are left
// out. Lays the canvases out for the current screen size first. Works headless.
void CollectUi(Engine& engine, UiDrawList& out);

}  // namespace hr
