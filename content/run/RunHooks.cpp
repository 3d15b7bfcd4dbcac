/*
 * Counts racer-seconds step by step: a 0.02 s step with five racers adds 0.1 to both totals.
 */
#include "content/run/RunHooks.h"

namespace hr {

void RunHooks::fixedStep(float dt) {
  if (engine_.activeScene().handle != scene_) {
    scene_ = engine_.activeScene().handle;
    race_ = 0.0;
  }
  const double s = static_cast<double>(dt) * racerCount(engine_);
  race_ += s;
  run_ += s;
}

}  // namespace hr
