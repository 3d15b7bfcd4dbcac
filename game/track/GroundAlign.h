#pragma once
#include "engine/core/Transform.h"

// Tilts `body` a fixed share (a tenth per call, whatever the step length) toward the road
// under `rayPoint`: a ray along the negative of rayPoint's up axis, 500 units at most,
// against the "Road" layer only. Without road in reach the body keeps its pose. Racers and
// traffic cars keep their bodies on the surface this way.
void AlignToRoad(const hr::Transform& rayPoint, hr::Transform& body);
