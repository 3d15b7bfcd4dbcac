#include "content/level/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/level/TrackLength.h"
#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

namespace {

using nlohmann::json;

// What the game can build and race. Beyond these a level exhausts memory, takes minutes to
// start, or throws the racer out of the world.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxControlPoints = 1000;
constexpr double kMaxCoordinate = 20000;  // float positions stay finer than a millimetre
constexpr double kMaxTrackLength = 40000;
constexpr double kMinTrackLength = 150;  // room for the start, a stretch of road and the run-out
constexpr size_t kMaxProps = 2000;
constexpr size_t kMaxPlaced = 4000;  // props and single coins together
constexpr double kMaxCarSpeed = 30;
// Cars are about 2.2 units wide and stones 3 across: either stands on the road, clear of
// the rails.
constexpr double kRoadsideClearance = 1.5;
constexpr size_t kMaxScoreBoards = 20;
constexpr int kMaxMultiplier = 100;
constexpr double kMinRace = 50;  // road between the start and the finish line

// Thrown inside the parser only; turned into the error line at the boundary.
struct LevelError {
  std::string what;
};

// A number as the error line shows it: whole numbers written out, others in the fewest
// digits that read back the same (printf, as some standard libraries lack to_chars for doubles).
std::string shown(double v) {
  char buf[40];
  if (std::fabs(v) < 1e10 && v == std::floor(v)) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

// One object of the level file and its place in it ("road", "props[3]"). Every number is read
// through here with the range the game can use, so each error line names the field, the value
// and the range; a new key is one line: `f.number("key", default, lo, hi)` (top-level keys
// through `LevelFields(root, "")`).
class LevelFields {
 public:
  LevelFields(const json& obj, std::string where) : obj_(obj), where_(std::move(where)) {}

  bool has(const char* key) const { return obj_.contains(key); }
  std::string field(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
  [[noreturn]] void fail(const char* key, const std::string& problem) const {
    throw LevelError{field(key) + " " + problem};
  }

  // A number from lo to hi, or `def` when the key is absent.
  float number(const char* key, float def, double lo, double hi) const {
    if (!has(key)) return def;
    const json& v = obj_.at(key);
    if (!v.is_number()) fail(key, "must be a number");
    return static_cast<float>(inRange(key, v.get<double>(), lo, hi));
  }
  // A whole number from lo to hi, or `def` when the key is absent.
  int integer(const char* key, int def, int lo, int hi) const {
    if (!has(key)) return def;
    const json& v = obj_.at(key);
    if (!v.is_number_integer()) fail(key, "must be a whole number");
    // Compared as a double first: the value may not fit any integer type.
    inRange(key, v.get<double>(), lo, hi);
    return static_cast<int>(v.get<long long>());
  }
  // true or false, or `def` when the key is absent.
  bool flag(const char* key, bool def) const {
    if (!has(key)) return def;
    const json& v = obj_.at(key);
    if (!v.is_boolean()) fail(key, "must be true or false");
    return v.get<bool>();
  }
  // A number that must be given.
  float required(const char* key, double lo, double hi) const {
    if (!has(key)) fail(key, "is missing");
    return number(key, 0.f, lo, hi);
  }

 private:
  double inRange(const char* key, double v, double lo, double hi) const {
    if (!(v >= lo && v <= hi)) fail(key, "must be from " + shown(lo) + " to " + shown(hi) + " (got " + shown(v) + ")");
    return v;
  }

  const json& obj_;
  std::string where_;
};

hr::Vector3 point(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw LevelError{where + " must be [x, y, z]"};
  hr::Vector3 p;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) throw LevelError{where + " must hold three numbers"};
    double v = j[i].get<double>();
    if (!(std::fabs(v) <= kMaxCoordinate))
      throw LevelError{where + " must hold numbers from " + shown(-kMaxCoordinate) + " to " + shown(kMaxCoordinate) +
                       " (got " + shown(v) + ")"};
    p[static_cast<int>(i)] = static_cast<float>(v);
  }
  return p;
}

// The keys of `obj` outside `known` with their values (sorted by key, as the parser keeps an
// object's keys).
LevelExtraKeys extraKeys(const json& obj, const std::set<std::string>& known) {
  LevelExtraKeys out;
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (!known.count(it.key())) out.emplace_back(it.key(), it.value().dump());
  return out;
}

const std::set<std::string> kTopKeys = {"name", "controlPoints", "road", "opponents", "props", "scoreBoards"};
const std::set<std::string> kRoadKeys = {"slices", "waypointSpacing", "width", "railHeight", "maxBank", "startDistance"};
const std::set<std::string> kPropKeys = {"type",  "at",          "length",        "offset",  "height", "accTime",
                                         "accSpeed", "jumpGravity", "jumpFallSpeed", "spacing", "drive",  "speed"};

const std::set<std::string> kPropTypes = {"speedPad", "jumpTrack",   "jumpPad",    "flipPad", "snowMount",
                                          "coins",    "weatherZone", "effectZone", "car",     "stone",
                                          "stopSpawn"};

// The start grid: rows of three lanes around the racer.
constexpr int kMaxGrid = 60;

void controlPoints(const json& root, LevelData& lv) {
  if (!root.contains("controlPoints") || !root["controlPoints"].is_array())
    throw LevelError{"controlPoints (a list of [x, y, z]) is missing"};
  const json& cps = root["controlPoints"];
  if (cps.size() > kMaxControlPoints)
    throw LevelError{"controlPoints has " + std::to_string(cps.size()) + " points; at most " +
                     std::to_string(kMaxControlPoints)};
  for (size_t i = 0; i < cps.size(); ++i)
    lv.controlPoints.push_back(point(cps[i], "controlPoints[" + std::to_string(i) + "]"));
  if (lv.controlPoints.size() < 2) throw LevelError{"controlPoints needs at least 2 points"};
  double length = 0;
  for (size_t i = 1; i < lv.controlPoints.size(); ++i) {
    float d = hr::Vector3::Distance(lv.controlPoints[i], lv.controlPoints[i - 1]);
    if (d < 1.f) throw LevelError{"controlPoints[" + std::to_string(i) + "] repeats the point before it"};
    length += d;
  }
  // The road follows the points closely; its own length is checked once it is built.
  if (length > kMaxTrackLength)
    throw LevelError{"controlPoints span " + shown(std::round(length)) + " units; the track can be at most " +
                     shown(kMaxTrackLength) + " long"};
}

void road(const json& root, LevelData& lv) {
  if (root.contains("road") && !root["road"].is_object()) throw LevelError{"road must be an object"};
  static const json kNone = json::object();
  LevelFields f(root.contains("road") ? root["road"] : kNone, "road");
  lv.slices = f.integer("slices", lv.slices, 1, 64);
  lv.waypointSpacing = f.number("waypointSpacing", lv.waypointSpacing, 3, 6);
  lv.roadWidth = f.number("width", lv.roadWidth, 4, 60);
  lv.railHeight = f.number("railHeight", lv.railHeight, 0, 10);
  lv.maxBank = f.number("maxBank", lv.maxBank, -30, 30);
  lv.startDistance = f.number("startDistance", lv.startDistance, 0, kMaxTrackLength);
  if (root.contains("road")) lv.roadExtraKeys = extraKeys(root["road"], kRoadKeys);
}

// Returns how many objects the prop places (a coin line places one per coin).
size_t prop(const json& p, const std::string& where, const LevelData& lv, LevelProp& prop) {
  if (!p.is_object()) throw LevelError{where + " must be an object"};
  if (!p.contains("type") || !p["type"].is_string()) throw LevelError{where + ".type is missing"};
  prop.type = p["type"].get<std::string>();
  if (!kPropTypes.count(prop.type)) throw LevelError{where + ".type \"" + hr::Excerpt(prop.type) + "\" is unknown"};
  LevelFields f(p, where);
  const bool obstacle = prop.type == "car" || prop.type == "stone";
  const double halfRoad = lv.roadWidth * 0.5 - (obstacle ? kRoadsideClearance : 0.0);
  prop.at = f.required("at", 0, kMaxTrackLength);
  prop.length = f.number("length", prop.length, 0, kMaxTrackLength);
  prop.offset = f.number("offset", prop.offset, -halfRoad, halfRoad);
  prop.height = f.number("height", prop.height, 0, 40);
  prop.accTime = f.number("accTime", prop.accTime, 0, 30);
  // Above the racer's ground minimum of 10, which its speed fraction divides by.
  prop.accSpeed = f.number("accSpeed", prop.accSpeed, 11, 120);
  // The arc's vertical term is held within these by the racers' flight too.
  prop.jumpGravity = f.integer("jumpGravity", prop.jumpGravity, -100, 30);
  prop.jumpFallSpeed = f.integer("jumpFallSpeed", prop.jumpFallSpeed, 10, 200);
  prop.spacing = f.number("spacing", prop.spacing, 0.5, kMaxTrackLength);
  prop.drive = f.flag("drive", prop.drive);
  prop.speed = f.number("speed", prop.speed, 0, kMaxCarSpeed);
  prop.extraKeys = extraKeys(p, kPropKeys);
  if (prop.type == "jumpTrack" && (prop.length < 4.f || prop.height <= 0.f))
    throw LevelError{where + " needs a gap length of at least 4 and a positive height"};
  if (prop.type == "coins") return static_cast<size_t>(std::floor(prop.length / prop.spacing)) + 1;
  return 1;
}

void props(const json& root, LevelData& lv) {
  if (!root.contains("props")) return;
  const json& props = root["props"];
  if (!props.is_array()) throw LevelError{"props must be a list"};
  if (props.size() > kMaxProps)
    throw LevelError{"props has " + std::to_string(props.size()) + " entries; at most " + std::to_string(kMaxProps)};
  size_t placed = 0;
  for (size_t i = 0; i < props.size(); ++i) {
    const std::string where = "props[" + std::to_string(i) + "]";
    LevelProp p;
    placed += prop(props[i], where, lv, p);
    if (placed > kMaxPlaced)
      throw LevelError{where + " brings the props and coins to more than " + std::to_string(kMaxPlaced)};
    lv.props.push_back(p);
  }
}

void scoreBoards(const json& root, LevelData& lv) {
  if (!root.contains("scoreBoards")) return;
  const json& boards = root["scoreBoards"];
  if (!boards.is_array() || boards.empty() || boards.size() > kMaxScoreBoards)
    throw LevelError{"scoreBoards must be a list of 1 to " + std::to_string(kMaxScoreBoards) + " multipliers"};
  lv.scoreBoards.clear();
  for (size_t i = 0; i < boards.size(); ++i) {
    const std::string where = "scoreBoards[" + std::to_string(i) + "]";
    const json& b = boards[i];
    if (!b.is_number_integer()) throw LevelError{where + " must be a whole number"};
    // Compared as a double first, as the fields are: the value may not fit any integer type.
    const double v = b.get<double>();
    if (!(v >= 1 && v <= kMaxMultiplier))
      throw LevelError{where + " must be from 1 to " + shown(kMaxMultiplier) + " (got " + shown(v) + ")"};
    lv.scoreBoards.push_back(static_cast<int>(v));
  }
}

// Checks against the road itself, once the numbers are known to be sane.
void fitsTheTrack(const LevelData& lv) {
  const double length = TrackLength(lv);
  if (length < kMinTrackLength)
    throw LevelError{"the track is " + shown(std::round(length)) + " units long; it must be at least " +
                     shown(kMinTrackLength)};
  if (length > kMaxTrackLength)
    throw LevelError{"the track is " + shown(std::round(length)) + " units long; it can be at most " +
                     shown(kMaxTrackLength)};
  // The racer waits on the road with waypoints ahead of it.
  const double lastStart = length - kMinTrackLength / 2;
  if (lv.startDistance > lastStart)
    throw LevelError{"road.startDistance " + shown(lv.startDistance) + " is too near the end of the track (at most " +
                     shown(std::floor(lastStart)) + ")"};
  // The finish line and the run-out take the end of the track, some road after the start.
  const double finish = length - RunOutLayout::Length(lv.scoreBoards.size());
  if (finish < lv.startDistance + kMinRace)
    throw LevelError{"the track is " + shown(std::round(length)) + " units long; the run-out of " +
                     std::to_string(lv.scoreBoards.size()) + " boards needs " +
                     shown(std::ceil(RunOutLayout::Length(lv.scoreBoards.size()))) + " of them and the race at least " +
                     shown(kMinRace) + " after the start"};
  for (size_t i = 0; i < lv.props.size(); ++i) {
    const LevelProp& p = lv.props[i];
    const double end = static_cast<double>(p.at) + p.length;
    if (end > length)
      throw LevelError{"props[" + std::to_string(i) + "] ends at " + shown(end) + ", past the end of the track (" +
                       shown(std::floor(length)) + " units long)"};
  }
}

LevelData parse(const json& root) {
  if (!root.is_object()) throw LevelError{"the top level must be an object"};
  LevelData lv;
  if (root.contains("name")) {
    if (!root["name"].is_string()) throw LevelError{"name must be text"};
    lv.name = root["name"].get<std::string>();
  }
  controlPoints(root, lv);
  road(root, lv);
  lv.opponents = LevelFields(root, "").integer("opponents", lv.opponents, 0, kMaxGrid);
  props(root, lv);
  scoreBoards(root, lv);
  lv.extraKeys = extraKeys(root, kTopKeys);
  fitsTheTrack(lv);
  return lv;
}

LevelLoad failed(const std::string& line) {
  LevelLoad out;
  // One line, whatever the path or the library's message held.
  out.error = hr::OneLine(line);
  return out;
}

}  // namespace

LevelLoad ParseLevel(const std::string& text, const std::string& source) {
  json root;
  std::string error;
  if (!hr::ParseJsonText(text, kMaxDepth, root, error)) return failed(source + ": " + error);
  LevelLoad out;
  try {
    out.level = parse(root);
  } catch (const LevelError& e) {
    return failed(source + ": " + e.what);
  } catch (const json::exception& e) {
    return failed(source + ": " + hr::Excerpt(e.what(), 160));
  }
  return out;
}

LevelLoad LoadLevelFile(const std::string& path) {
  std::string text, error;
  if (!hr::ReadTextFile(path, kMaxFileBytes, text, error)) return failed(error);
  return ParseLevel(text, path);
}

std::string DefaultLevelPath() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates = {fs::path("levels/default.json")};
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "levels/default.json");
    candidates.push_back(exe.parent_path().parent_path() / "levels/default.json");
  }
  // The source tree this file was built from, for tests and tools run from anywhere.
  candidates.push_back(fs::path(__FILE__).parent_path().parent_path().parent_path() / "levels/default.json");
  for (const auto& c : candidates)
    if (fs::exists(c, ec)) return c.string();
  return candidates.front().string();
}
