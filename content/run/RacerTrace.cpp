/*
 * Writes one snapshot of the racer and the field into a trace line; the line is an ordered object,
 * so the order of the assignments is the order of the output.
 */
#include "content/run/RacerTrace.h"

#include "engine/core/NumberText.h"

namespace hr {

void RacerTrace::appendTo(RunFields& j) const {
  j["pos"] = {ShortestDecimal(pos.x), ShortestDecimal(pos.y), ShortestDecimal(pos.z)};
  j["speed"] = ShortestDecimal(speed);
  j["maxSpeed"] = ShortestDecimal(maxSpeed);
  j["wayIndex"] = wayIndex;
  j["rank"] = rank;
  j["startMove"] = startMove;
  j["inJump"] = inJump;
  j["getJump"] = getJump;
  j["inFlip"] = inFlip;
  j["inAccelerate"] = inAccelerate;
  j["isDie"] = isDie;
  j["isFinish"] = isFinish;
  j["getScoreBoard"] = getScoreBoard;
  j["opponents"] = opponents;
  j["knockouts"] = knockouts;
  j["lane"] = ShortestDecimal(lane);
}

}  // namespace hr
