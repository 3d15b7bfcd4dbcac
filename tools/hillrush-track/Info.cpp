// hillrush-track info FILE: what a level holds, in figures (--json for scripts).
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/level/TrackLength.h"
#include "content/scene/RunOut.h"
#include "content/scene/TrackPath.h"
#include "game/track/editor/SplineCalculation.h"
#include "tools/hillrush-track/TrackCommand.h"

namespace {

// Measures a loaded level and prints the figures as one JSON object or as aligned text. TrackPath
// supplies evenly spaced samples, RunOut is built on that path and supplies the finish and the end
// of the boards, and the spline's chain is counted separately from the control points. Counts and
// heights are worked out before the output form is chosen, so both forms share them.
struct Args {
  std::string file;
  bool json = false;
};

const bool registered = RegisterTrackCommand({"info", "Show a level's length, waypoints, props and height drop", 30,
                                              [](CLI::App& cmd) {
  auto a = std::make_shared<Args>();
  cmd.add_option("file", a->file, "Level file")->required();
  cmd.add_flag("--json", a->json, "Print one JSON object");
  return [a] {
    auto lv = LoadLevelOrSay(a->file);
    if (!lv) return 2;
    const TrackPath path = TrackPath::Build(*lv);
    const RunOut runOut(path, *lv);
    const auto& s = path.samples();
    // Sample i lies at spacing times i, and one exactly at boardsTo() still counts. With spacing 2
    // and boardsTo() 10, i runs from 0 to 5, which gives 6.
    int raceWaypoints = 0;
    for (size_t i = 0; i < s.size(); ++i)
      if (path.spacing() * static_cast<float>(i) <= runOut.boardsTo()) ++raceWaypoints;
    // The spline's own chain: one waypoint per curve point.
    const size_t chain = SplineCalculation::NewCatmullRom(lv->controlPoints, lv->slices, false).size();
    std::map<std::string, int> kinds;
    int coins = 0;
    for (const LevelProp& p : lv->props) {
      ++kinds[p.type];
      // A row of coins is one prop in `kinds` but several coins here. Length 10 at spacing 3 gives
      // floor(3.33) + 1 = 4, and length 0 gives 1.
      if (p.type == "coins") coins += static_cast<int>(std::floor(p.length / p.spacing)) + 1;
    }
    // Starts far outside the expected heights, so that the first sample replaces both values.
    float top = -1e9f, bottom = 1e9f;
    for (const TrackFrame& f : s) top = std::max(top, f.position.y), bottom = std::min(bottom, f.position.y);
    // From the first sample to the last, not from highest to lowest: a track that starts at 50,
    // peaks at 60 and ends at 10 drops 40. It is negative when the end is higher than the start.
    const float drop = s.front().position.y - s.back().position.y;

    if (a->json) {
      // Multiplying by 10, rounding and dividing again keeps one decimal: 123.46 becomes 1235,
      // then 123.5. `kinds` turns into an object from prop type to count.
      nlohmann::json j = {{"name", lv->name},
                          {"length", std::round(path.length() * 10) / 10},
                          {"finish", std::round(runOut.finish() * 10) / 10},
                          {"start", lv->startDistance},
                          {"heightDrop", std::round(drop * 10) / 10},
                          {"highest", std::round(top * 10) / 10},
                          {"lowest", std::round(bottom * 10) / 10},
                          {"controlPoints", lv->controlPoints.size()},
                          {"waypoints", raceWaypoints},
                          {"splineWaypoints", chain},
                          {"props", kinds},
                          {"coins", coins},
                          {"opponents", lv->opponents},
                          {"scoreBoards", lv->scoreBoards}};
      std::cout << j.dump() << "\n";
      return 0;
    }
    // These settings stay on std::cout, so the figures below print without decimals; the waypoint
    // line switches to one decimal for the spacing and must switch back.
    std::cout << std::fixed << std::setprecision(0);
    std::cout << (lv->name.empty() ? "(no name)" : lv->name) << "  (" << a->file << ")\n";
    std::cout << "  length          " << path.length() << " units; the finish line at " << runOut.finish()
              << ", the start at " << lv->startDistance << "\n";
    std::cout << "  height drop     " << drop << " units (from " << s.front().position.y << " to " << s.back().position.y
              << "; highest " << top << ", lowest " << bottom << ")\n";
    std::cout << "  control points  " << lv->controlPoints.size() << "\n";
    std::cout << "  waypoints       " << raceWaypoints << " for the race (one every " << std::setprecision(1)
              << path.spacing() << std::setprecision(0) << " units), " << chain << " in the spline's chain\n";
    std::cout << "  props           " << lv->props.size();
    const char* sep = ": ";
    // The separator changes after the first type, so the list opens with a colon and goes on with
    // commas; with no props neither is printed.
    for (const auto& [k, n] : kinds) std::cout << sep << n << " " << k, sep = ", ";
    std::cout << " (" << coins << " coins)\n";
    std::cout << "  opponents       " << lv->opponents << " on the start grid\n";
    std::cout << "  score boards    " << lv->scoreBoards.size() << ":";
    for (int m : lv->scoreBoards) std::cout << " x" << m;
    std::cout << "\n";
    return 0;
  };
}});

}  // namespace
