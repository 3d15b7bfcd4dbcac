#pragma once
#include "content/ui/RaceCanvas.h"

class EnemySpawner;
class PlayerSystem;

// What the in-race display adds to the race's canvas beside the speed bar, the rank and the
// knock-out counter: the coin counter, the progress strip and the callouts; and the "PAUSED"
// overlay and the notice of money not saved over everything. Built after the rest of the canvas, so it draws on top.
struct HudCanvas {
  // Places along the strip run from `startIndex` (the start line's waypoint) to
  // `finishIndex` (the finish's).
  static void Build(const RaceCanvas& canvas, PlayerSystem* racer, EnemySpawner* spawner, int startIndex,
                    int finishIndex);
};
