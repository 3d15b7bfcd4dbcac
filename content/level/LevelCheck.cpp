/*
 * Finds what would spoil a level by writing it to text and loading it back, then measuring its
 * props against the road's edges, the finish line and the jumps. The placement checks run only on
 * a level that loads and report in prop order; one prop can give several problems.
 */
#include "content/level/LevelCheck.h"

#include <cmath>
#include <cstdio>

#include "content/level/LevelWriter.h"
#include "content/level/TrackLength.h"

namespace {

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", std::round(v * 10.f) / 10.f);
  return buf;
}

std::string name(const LevelData& lv, size_t i) {
  const LevelProp& p = lv.props[i];
  return "props[" + std::to_string(i) + "] (" + p.type + " at " + num(p.at) + ")";
}

bool obstacle(const LevelProp& p) { return p.type == "stone" || p.type == "car"; }

}  // namespace

float PropHalfWidth(const LevelProp& p) {
  if (p.type == "speedPad") return 2.5f;
  if (p.type == "jumpPad" || p.type == "flipPad") return 3.f;
  if (p.type == "snowMount") return 3.5f;
  if (p.type == "coins") return 0.6f;
  if (p.type == "stone") return 1.5f;
  if (p.type == "car") return 1.1f;
  return 0.f;  // lines and arches across the whole road
}

std::vector<LevelProblem> LevelProblems(const LevelData& lv) {
  std::vector<LevelProblem> out;
  // The same path a saved file takes: what does not load here does not load from the file.
  LevelLoad load = ParseLevel(LevelText(lv), "the level");
  if (!load.level) {
    const std::string prefix = "the level: ";
    // The loader starts its line with the source name given above; that name is dropped here, as
    // the message has its own opening.
    std::string why = load.error.rfind(prefix, 0) == 0 ? load.error.substr(prefix.size()) : load.error;
    out.push_back({-1, "would not load: " + why});
    return out;
  }
  const float half = lv.roadWidth * 0.5f;
  const float finish = TrackLength(lv) - RunOutLayout::Length(lv.scoreBoards.size());
  for (size_t i = 0; i < lv.props.size(); ++i) {
    const LevelProp& p = lv.props[i];
    // The loader keeps only the prop's centre on the road, so the width is added here: with a road
    // 14 wide, a speedPad at 5 reaches 7.5 and sticks out 0.5.
    const float reach = std::fabs(p.offset) + PropHalfWidth(p);
    // A stone at the loader's limit reaches the edge exactly, 5.5 + 1.5 = 7; the tolerance keeps
    // rounding from reporting it.
    if (reach > half + 1e-3f)
      out.push_back({static_cast<int>(i), name(lv, i) + " sticks out " + num(reach - half) + " past the road's " +
                                              (p.offset < 0 ? "left" : "right") + " edge"});
    if (p.type != "stopSpawn" && p.at + p.length > finish)
      out.push_back({static_cast<int>(i), name(lv, i) + " lies past the finish line (at " + num(finish) + ")"});
    if (obstacle(p))
      for (size_t j = 0; j < lv.props.size(); ++j) {
        // For a jump at 300 with length 20, obstacles strictly between 276 and 320 count.
        const LevelProp& jump = lv.props[j];
        // The run-up's kicker and the gap: an obstacle there wrecks every racer that jumps.
        if (jump.type == "jumpTrack" && p.at > jump.at - 24.f && p.at < jump.at + jump.length)
          out.push_back({static_cast<int>(i), name(lv, i) + " stands in the jump of " + name(lv, j)});
      }
  }
  return out;
}
