// Checks a race trace against its level: every line is JSON in time order, the racer's
// position and speeds are numbers (a NaN is written as null), the racer stays near the track,
// and it never spends long below the road (falling out of the world). Lines of the tube ride
// are held to the tube's track. Prints one line per kind of problem with its first
// occurrence, or "ok" with the figures; exit 1 on a problem.
//
//   TraceCheck [--level FILE] [--tube FILE] TRACE
#include <CLI/CLI.hpp>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/level/LevelFile.h"
#include "content/level/TubeLevel.h"
#include "content/scene/TrackPath.h"
#include "content/slider/TubeModel.h"

namespace {

constexpr float kFar = 150.f;         // beyond this from every sample of the road: off the track
constexpr float kBelow = 20.f;        // this far under the nearest road sample counts as below it
constexpr double kFallSeconds = 2.0;  // below the road this long: falling, not a dip into a gap
constexpr int kWindow = 40;           // samples searched around the last nearest one

struct Problems {
  std::map<std::string, std::pair<long, std::string>> kinds;  // kind -> count, first occurrence
  void add(const std::string& kind, const std::string& where) {
    auto& k = kinds[kind];
    if (k.first++ == 0) k.second = where;
  }
};

// Nearest road sample to p: around the last one first, the whole road when that is far.
size_t nearest(const TrackPath& path, hr::Vector3 p, size_t hint, float& distance) {
  const auto& s = path.samples();
  auto search = [&](size_t from, size_t to, size_t& best, float& bestD) {
    for (size_t i = from; i < to; ++i) {
      float d = hr::Vector3::Distance(s[i].position, p);
      if (d < bestD) bestD = d, best = i;
    }
  };
  size_t best = hint;
  distance = INFINITY;
  search(hint > kWindow ? hint - kWindow : 0, std::min(s.size(), hint + kWindow + 1), best, distance);
  if (distance > 30.f) search(0, s.size(), best, distance);
  return best;
}

bool number(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Checks a race trace against its level.", "TraceCheck"};
  std::string levelFile, tubeFile, traceFile;
  cli.add_option("--level", levelFile, "Level file the race ran on (default: the default level)");
  cli.add_option("--tube", tubeFile, "Tube track the tube ride ran on (default: the shipped one)");
  cli.add_option("trace", traceFile, "Trace file (JSON lines)")->required();
  CLI11_PARSE(cli, argc, argv);

  LevelLoad level = LoadLevelFile(levelFile.empty() ? DefaultLevelPath() : levelFile);
  if (!level.level) {
    std::cerr << "TraceCheck: " << level.error << '\n';
    return 2;
  }
  TubeLevelLoad tube = LoadTubeLevelFile(tubeFile.empty() ? DefaultTubeLevelPath() : tubeFile);
  if (!tube.level) {
    std::cerr << "TraceCheck: " << tube.error << '\n';
    return 2;
  }
  // Each scene's lines against its own track, each with its own nearest sample.
  const TrackPath race = TrackPath::Build(*level.level);
  const auto tubeModel = std::make_unique<TubeModel>(std::move(*tube.level));
  size_t raceHint = 0, tubeHint = 0;
  std::ifstream in(traceFile);
  if (!in) {
    std::cerr << "TraceCheck: " << traceFile << ": cannot be read\n";
    return 2;
  }

  Problems problems;
  std::string text;
  long lineNo = 0, raceLines = 0;
  double lastT = -1, belowSince = -1, maxBelow = 0;
  float maxDistance = 0;
  std::string lastScene;
  while (std::getline(in, text)) {
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo);
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
      problems.add("not JSON", where);
      continue;
    }
    if (!j.contains("t") || !number(j["t"]) || j["t"].get<double>() <= lastT) {
      problems.add("time missing or not increasing", where);
      continue;
    }
    const double t = lastT = j["t"].get<double>();
    const std::string at = where + " (t " + std::to_string(t) + ")";
    const std::string scene = j.value("scene", std::string());
    if (scene != lastScene) belowSince = -1;  // another scene, another racer
    lastScene = scene;
    if (!j.contains("pos")) {
      belowSince = -1;  // no race scene: a fresh racer comes with the next one
      continue;
    }
    ++raceLines;
    const auto& pos = j["pos"];
    if (!pos.is_array() || pos.size() != 3 || !number(pos[0]) || !number(pos[1]) || !number(pos[2])) {
      problems.add("position not three numbers (NaN?)", at);
      continue;
    }
    const bool inTube = scene == "SliderScene";  // the ride has no top speed of its own in the line
    if (!number(j.value("speed", nlohmann::json())) || (!inTube && !number(j.value("maxSpeed", nlohmann::json()))))
      problems.add("speed not a number (NaN?)", at);
    const hr::Vector3 p{pos[0].get<float>(), pos[1].get<float>(), pos[2].get<float>()};
    const TrackPath& path = inTube ? tubeModel->path : race;
    size_t& hint = inTube ? tubeHint : raceHint;
    float d = 0;
    hint = nearest(path, p, hint, d);
    maxDistance = std::max(maxDistance, d);
    if (d > kFar) problems.add("far from the track", at + ": " + std::to_string(d) + " units");
    const float below = path.samples()[hint].position.y - p.y;
    maxBelow = std::max<double>(maxBelow, below);
    if (below > kBelow) {
      if (belowSince < 0) belowSince = t;
      if (t - belowSince > kFallSeconds) problems.add("falling below the road", at);
    } else {
      belowSince = -1;
    }
  }

  if (lineNo == 0) problems.add("empty trace", traceFile);
  for (auto& [kind, k] : problems.kinds)
    std::cout << kind << ": " << k.first << " line(s), first at " << k.second << '\n';
  if (!problems.kinds.empty()) return 1;
  std::cout << "ok: " << lineNo << " lines, " << raceLines << " with the racer, at most " << std::round(maxDistance)
            << " units from the road, at most " << std::round(maxBelow) << " below it\n";
  return 0;
}
