/*
 * Reads a tube ride's level from JSON and refuses one the ride could not be built from. parse
 * fills a single TubeLevelData in a fixed order: control points and tube settings, the sampled
 * centre line and its length, the sections, then the coins. Each step checks its input against
 * what the earlier ones set, so they cannot be swapped freely. A check that fails throws Error,
 * which ends the reading, and the caller gets a message in place of a level.
 */
#include "content/level/TubeLevel.h"

#include <cmath>

#include "content/level/LevelFields.h"
#include "content/level/TrackLength.h"
#include "content/level/TubeShape.h"
#include "engine/math/Mathf.h"

using LevelText::Error;
using LevelText::Fields;
using LevelText::Shown;
using nlohmann::json;

namespace {

// What the ride can build: a few minutes of track at most, and room at its start and end.
constexpr double kMaxLength = 10000;
constexpr double kMinLength = 150;
constexpr double kRoadBefore = 15;   // plain road between the start and the first section
constexpr double kRoadBetween = 12;  // and between two sections, so a flight off one lands on road
constexpr double kRoadAfter = 10;    // and before the finish
constexpr size_t kMaxSections = 200;
constexpr size_t kMaxCoins = 3000;
// Side boards and tunnels keep the start's heading: the side view is a fixed offset in the
// world from the racer, taken at the start, so on a bend it would look across the track.
constexpr double kMaxTurn = 3;

void tube(const json& root, TubeLevelData& lv) {
  if (root.contains("tube") && !root["tube"].is_object()) throw Error{"tube must be an object"};
  static const json kNone = json::object();
  // A missing "tube" reads as an empty object, so the settings keep their defaults from
  // TubeLevelData.
  Fields f(root.contains("tube") ? root["tube"] : kNone, "tube");
  lv.slices = f.integer("slices", lv.slices, 1, 64);
  lv.waypointSpacing = f.number("waypointSpacing", lv.waypointSpacing, 1, 6);
  lv.floorWidth = f.number("floorWidth", lv.floorWidth, 2, 16);
  lv.radius = f.number("radius", lv.radius, 2, 12);
  lv.roadWall = f.number("roadWall", lv.roadWall, 0, 45);
  // Past 85 degrees the finger's sideways push hardly climbs the wall any more.
  lv.boardWall = f.number("boardWall", lv.boardWall, 45, 85);
  lv.maxSpeed = f.number("maxSpeed", lv.maxSpeed, 5, 40);
  // Only a rough bound, since the track's length is not known yet. parse tests the start against
  // the finish line once it is.
  lv.startDistance = f.number("startDistance", lv.startDistance, 0, kMaxLength);
}

// The heading in degrees about the vertical of the centre line at a distance.
float heading(const std::vector<hr::Vector3>& line, float spacing, float distance) {
  const size_t n = line.size();
  // Picks the step between two samples: at spacing 2, distance 7 falls in the step from sample 3
  // to 4. The clamp to n - 2 keeps i + 1 inside the line, which needs two samples at least; parse
  // has refused anything under three.
  size_t i = static_cast<size_t>(hr::Mathf::Clamp(distance / spacing, 0.f, static_cast<float>(n - 2)));
  const hr::Vector3 d = line[i + 1] - line[i];
  // 0 is along +z and 90 along +x.
  return std::atan2(d.x, d.z) * hr::Mathf::Rad2Deg;
}

// The sections must be listed in order along the track and cannot overlap, because roadFrom only
// moves forward from one to the next.
void sections(const json& root, TubeLevelData& lv, const std::vector<hr::Vector3>& line) {
  if (!root.contains("sections")) return;
  const json& list = root["sections"];
  if (!list.is_array()) throw Error{"sections must be a list"};
  if (list.size() > kMaxSections)
    throw Error{"sections has " + std::to_string(list.size()) + " entries; at most " + std::to_string(kMaxSections)};
  const float startHeading = heading(line, lv.waypointSpacing, lv.startDistance);
  double roadFrom = lv.startDistance + kRoadBefore;  // where the next section may begin
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "sections[" + std::to_string(i) + "]";
    const json& s = list[i];
    if (!s.is_object()) throw Error{where + " must be an object"};
    Fields f(s, where);
    TubeSection sec;
    const std::string type = f.text("type", "");
    if (type == "boards")
      sec.kind = TubeSection::Kind::Boards;
    else if (type == "tunnel")
      sec.kind = TubeSection::Kind::Tunnel;
    else
      f.fail("type", "must be \"boards\" or \"tunnel\"");
    sec.at = f.required("at", 0, kMaxLength);
    // Ten units more than the morph, so every section holds its full shape for a while after the
    // walls have risen.
    sec.length = f.required("length", TubeLayout::kMorph + 10, kMaxLength);
    // The limits in these messages are rounded inward, up for a beginning and down for an end, so
    // that the number shown keeps the rule.
    if (sec.at < roadFrom)
      throw Error{where + " begins at " + Shown(sec.at) + "; it needs plain road before it (from " +
                  Shown(std::ceil(roadFrom)) + ")"};
    const double end = static_cast<double>(sec.at) + sec.length;
    // On a track of 200 units the finish is at 160, so a section may end at 150 at the latest.
    if (end > lv.finishDistance() - kRoadAfter)
      throw Error{where + " ends at " + Shown(end) + ", too near the finish line at " +
                  Shown(std::floor(lv.finishDistance())) + " (at most " +
                  Shown(std::floor(lv.finishDistance() - kRoadAfter)) + ")"};
    // Steps by the sample spacing, so a bend in the middle of a section is found as well as one at
    // its ends. DeltaAngle takes the short way round: headings of 359 and 1 are 2 degrees apart.
    for (float d = sec.at; d <= end; d += lv.waypointSpacing) {
      const float turn = std::fabs(hr::Mathf::DeltaAngle(startHeading, heading(line, lv.waypointSpacing, d)));
      if (turn > kMaxTurn)
        throw Error{where + " turns " + Shown(std::round(turn)) + " degrees away from the start's heading at " +
                    Shown(std::round(d)) + "; side boards and tunnels need a straight stretch heading as the " +
                    "start does (at most " + Shown(kMaxTurn) + ")"};
    }
    lv.sections.push_back(sec);
    // After a section that ends at 60 the next may begin at 72.
    roadFrom = end + kRoadBetween;
  }
}

void coins(const json& root, TubeLevelData& lv) {
  if (!root.contains("coins")) return;
  const json& list = root["coins"];
  if (!list.is_array()) throw Error{"coins must be a list"};
  // Needs the sections already in lv, since shapeAt chooses the cross-section by them.
  const TubeLayout layout(lv);
  size_t placed = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "coins[" + std::to_string(i) + "]";
    const json& c = list[i];
    if (!c.is_object()) throw Error{where + " must be an object"};
    Fields f(c, where);
    TubeCoins line;
    line.at = f.required("at", 0, kMaxLength);
    line.length = f.number("length", line.length, 0, kMaxLength);
    line.spacing = f.number("spacing", line.spacing, 0.5, kMaxLength);
    line.across = f.number("across", line.across, -100, 100);
    const double end = static_cast<double>(line.at) + line.length;
    if (end > lv.finishDistance())
      throw Error{where + " ends at " + Shown(end) + ", past the finish line at " +
                  Shown(std::floor(lv.finishDistance()))};
    // A line of 10 units at spacing 3 has floor(3.33) + 1 = 4 coins, at 0, 3, 6 and 9. The total
    // is tested before the walk below, which also bounds the work that walk can do.
    placed += static_cast<size_t>(std::floor(line.length / line.spacing)) + 1;
    if (placed > kMaxCoins) throw Error{where + " brings the coins to more than " + std::to_string(kMaxCoins)};
    // Every coin of the line on a surface a racer can reach: the walls' top at most (in a
    // tunnel, as high as a side board).
    for (float d = line.at; d <= end; d += line.spacing) {
      TubeShape s = layout.shapeAt(d);
      // A closed shape's wall runs the full 180 degrees, so it is measured as an open board here.
      // With the default sizes that brings the limit down from about 14.6 units across to about
      // 7.4.
      if (s.closed) {
        s.closed = false;
        s.wallDegrees = lv.boardWall;
      }
      if (std::fabs(line.across) > s.wallTop())
        throw Error{where + ".across " + Shown(line.across) + " is off the track at " + Shown(std::round(d)) +
                    "; its walls reach " + Shown(std::floor(s.wallTop() * 10) / 10) + " across there"};
    }
    lv.coins.push_back(line);
  }
}

TubeLevelData parse(const json& root) {
  TubeLevelData lv;
  lv.name = LevelText::Name(root);
  lv.controlPoints = LevelText::ControlPoints(root, kMaxLength);
  tube(root, lv);
  const std::vector<hr::Vector3> line = SampleCentreLine(lv.controlPoints, lv.slices, lv.waypointSpacing);
  // Under three samples the length is 0, which the minimum below turns away, so heading is not
  // called on so short a line.
  lv.length = line.size() < 3 ? 0.f : lv.waypointSpacing * static_cast<float>(line.size() - 1);
  if (lv.length < kMinLength || lv.length > kMaxLength)
    throw Error{"the track is " + Shown(std::round(lv.length)) + " units long; it must be from " + Shown(kMinLength) +
                " to " + Shown(kMaxLength)};
  // Leaves room for the plain road at both ends: a track of 150 units has its finish at 110, and
  // the start may be at 85 at most.
  const double lastStart = lv.finishDistance() - kRoadBefore - kRoadAfter;
  if (lv.startDistance > lastStart)
    throw Error{"tube.startDistance " + Shown(lv.startDistance) + " is too near the finish line (at most " +
                Shown(std::floor(lastStart)) + ")"};
  sections(root, lv, line);
  coins(root, lv);
  return lv;
}

}  // namespace

TubeLevelLoad ParseTubeLevel(const std::string& text, const std::string& source) {
  TubeLevelLoad out;
  // A failed reading leaves no level, so callers can test the level alone and then show the error.
  if (!LevelText::Parse(text, source, [&](const json& root) { out.level = parse(root); }, out.error))
    out.level.reset();
  return out;
}

TubeLevelLoad LoadTubeLevelFile(const std::string& path) {
  TubeLevelLoad out;
  std::string text;
  if (!LevelText::ReadFile(path, text, out.error)) return out;
  // The path goes along as the source, for the messages to name.
  return ParseTubeLevel(text, path);
}

std::string DefaultTubeLevelPath() { return LevelText::FindDefault("tube/glacier.json"); }
