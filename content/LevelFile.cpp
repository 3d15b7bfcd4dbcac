/*
 * Turns a level's JSON text into LevelData, or into a one-line error that starts with the source's
 * name. The checks throw LevelError from wherever they fail, and parseLevel catches that and the
 * JSON library's own exceptions, so callers get a LevelLoad with its error text set. LoadLevelFile
 * reads a file and passes its text through ParseLevel, while DefaultLevelPath only picks a path
 * and reads nothing. Optional fields that the JSON leaves out keep the defaults of LevelData and
 * LevelProp.
 */
#include "content/LevelFile.h"


#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into the error line at the boundary.
struct LevelError {
  std::string what;
};

// An absent key gives def, but a key set to null is present and therefore an error. The finite
// check runs after the conversion to float: 1e39 is a valid JSON number yet becomes infinity as a
// float.
float number(const json& j, const char* key, float def, const std::string& where) {
  if (!j.contains(key)) return def;
  const json& v = j.at(key);
  if (!v.is_number()) throw LevelError{where + "." + key + " must be a number"};
  float f = v.get<float>();
  if (!std::isfinite(f)) throw LevelError{where + "." + key + " must be finite"};
  return f;
}

// The number must be written as an integer: 4 is accepted, 4.0 is refused because JSON parsing
// stores it as a float.
int integer(const json& j, const char* key, int def, const std::string& where) {
  if (!j.contains(key)) return def;
  const json& v = j.at(key);
  if (!v.is_number_integer()) throw LevelError{where + "." + key + " must be a whole number"};
  return v.get<int>();
}

// Takes exactly three elements. `where` already carries the index, so a bad entry is reported as,
// say, "controlPoints[4] must be [x, y, z]".
hr::Vector3 point(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw LevelError{where + " must be [x, y, z]"};
  hr::Vector3 p;
  for (int i = 0; i < 3; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) throw LevelError{where + " must hold three numbers"};
    p[i] = j[static_cast<size_t>(i)].get<float>();
    if (!std::isfinite(p[i])) throw LevelError{where + " must hold finite numbers"};
  }
  return p;
}

// A type outside this set fails the whole level, so a misspelt prop is reported instead of
// silently left out.
const std::set<std::string> kPropTypes = {"speedPad", "jumpTrack",   "jumpPad",   "flipPad",
                                          "snowMount", "coins", "weatherZone", "effectZone"};

// Stops at the first problem by throwing, so one load reports one error and no half-filled level
// gets out.
LevelData parse(const json& root) {
  if (!root.is_object()) throw LevelError{"the top level must be an object"};
  LevelData lv;
  if (root.contains("name")) {
    if (!root["name"].is_string()) throw LevelError{"name must be text"};
    lv.name = root["name"].get<std::string>();
  }
  if (!root.contains("controlPoints") || !root["controlPoints"].is_array())
    throw LevelError{"controlPoints (a list of [x, y, z]) is missing"};
  const json& cps = root["controlPoints"];
  for (size_t i = 0; i < cps.size(); ++i) lv.controlPoints.push_back(point(cps[i], "controlPoints[" + std::to_string(i) + "]"));
  if (lv.controlPoints.size() < 2) throw LevelError{"controlPoints needs at least 2 points"};
  // Only neighbours are compared, so a track may come back to an earlier point. Points at z 0 and
  // z 0.5 with equal x and y are 0.5 apart, under the minimum of 1, and the second is the one
  // named.
  for (size_t i = 1; i < lv.controlPoints.size(); ++i)
    if (hr::Vector3::Distance(lv.controlPoints[i], lv.controlPoints[i - 1]) < 1.f)
      throw LevelError{"controlPoints[" + std::to_string(i) + "] repeats the point before it"};

  // Without a "road" key this is an empty object, so each field below falls back to its default.
  const json road = root.value("road", json::object());
  if (!road.is_object()) throw LevelError{"road must be an object"};
  lv.slices = integer(road, "slices", lv.slices, "road");
  lv.waypointSpacing = number(road, "waypointSpacing", lv.waypointSpacing, "road");
  lv.roadWidth = number(road, "width", lv.roadWidth, "road");
  lv.railHeight = number(road, "railHeight", lv.railHeight, "road");
  lv.maxBank = number(road, "maxBank", lv.maxBank, "road");
  lv.startDistance = number(road, "startDistance", lv.startDistance, "road");
  // The ranges are checked once defaults are filled in, so they hold for given and default values
  // alike. NaN would pass comparisons like these, but number() has already refused it.
  if (lv.slices < 1 || lv.slices > 64) throw LevelError{"road.slices must be from 1 to 64"};
  if (lv.waypointSpacing < 3.f || lv.waypointSpacing > 6.f) throw LevelError{"road.waypointSpacing must be from 3 to 6"};
  if (lv.roadWidth < 4.f || lv.roadWidth > 60.f) throw LevelError{"road.width must be from 4 to 60"};
  if (lv.railHeight < 0.f) throw LevelError{"road.railHeight must not be negative"};
  if (std::fabs(lv.maxBank) > 30.f) throw LevelError{"road.maxBank must be within 30 degrees"};
  if (lv.startDistance < 0.f) throw LevelError{"road.startDistance must not be negative"};

  const json props = root.value("props", json::array());
  if (!props.is_array()) throw LevelError{"props must be a list"};
  for (size_t i = 0; i < props.size(); ++i) {
    const std::string where = "props[" + std::to_string(i) + "]";
    const json& p = props[i];
    if (!p.is_object()) throw LevelError{where + " must be an object"};
    if (!p.contains("type") || !p["type"].is_string()) throw LevelError{where + ".type is missing"};
    LevelProp prop;
    prop.type = p["type"].get<std::string>();
    if (!kPropTypes.count(prop.type)) throw LevelError{where + ".type \"" + prop.type + "\" is unknown"};
    if (!p.contains("at")) throw LevelError{where + ".at is missing"};
    // The key is known to exist here, so the 0 default is never used.
    prop.at = number(p, "at", 0.f, where);
    prop.length = number(p, "length", prop.length, where);
    prop.offset = number(p, "offset", prop.offset, where);
    prop.height = number(p, "height", prop.height, where);
    prop.accTime = number(p, "accTime", prop.accTime, where);
    prop.accSpeed = number(p, "accSpeed", prop.accSpeed, where);
    prop.jumpGravity = integer(p, "jumpGravity", prop.jumpGravity, where);
    prop.jumpFallSpeed = integer(p, "jumpFallSpeed", prop.jumpFallSpeed, where);
    prop.spacing = number(p, "spacing", prop.spacing, where);
    if (prop.at < 0.f) throw LevelError{where + ".at must not be negative"};
    if (prop.length < 0.f) throw LevelError{where + ".length must not be negative"};
    // Spacing is limited for coins only; other types may carry any finite value.
    if (prop.type == "coins" && prop.spacing < 0.5f) throw LevelError{where + ".spacing must be at least 0.5"};
    // Judged on the final values, so a jumpTrack that omits length or height is held to these
    // limits with LevelProp's defaults.
    if (prop.type == "jumpTrack" && (prop.length < 4.f || prop.height <= 0.f))
      throw LevelError{where + " needs a gap length of at least 4 and a positive height"};
    lv.props.push_back(prop);
  }
  return lv;
}

}  // namespace

static LevelLoad parseLevel(const std::string& text, const std::string& source);

LevelLoad ParseLevel(const std::string& text, const std::string& source) {
  LevelLoad out = parseLevel(text, source);
  // One line: the parser quotes what it last read, which may span lines.
  for (char& c : out.error)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

// Works in two stages so that broken syntax is reported as "not valid JSON", while well-formed
// JSON with wrong contents gets the message of the check that failed.
static LevelLoad parseLevel(const std::string& text, const std::string& source) {
  LevelLoad out;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    out.error = source + ": not valid JSON: " + e.what();
    return out;
  }
  try {
    // When parse throws, this assignment does not happen and out.level stays as it was
    // constructed.
    out.level = parse(root);
  } catch (const LevelError& e) {
    out.error = source + ": " + e.what;
  } catch (const json::exception& e) {
    out.error = source + ": " + e.what();
  }
  return out;
}

LevelLoad LoadLevelFile(const std::string& path) {
  // Binary mode hands the bytes to the parser unchanged. An empty file opens normally and then
  // fails as invalid JSON, not as unreadable.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LevelLoad out;
    out.error = path + ": cannot be read";
    return out;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParseLevel(ss.str(), path);
}

// Tries the working directory first, then places near the executable, then the source tree. If
// none exists it returns the relative path, so a later load fails with an error naming that path.
std::string DefaultLevelPath() {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates = {fs::path("levels/default.json")};
  std::error_code ec;
  // This link exists on Linux. The error_code overload reports failure without throwing, and the
  // two executable-based candidates are then skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For an executable at /a/build/game these two give /a/build/levels/default.json and
    // /a/levels/default.json, which covers a binary in a build folder under the project.
    candidates.push_back(exe.parent_path() / "levels/default.json");
    candidates.push_back(exe.parent_path().parent_path() / "levels/default.json");
  }
  // The source tree this file was built from, for tests and tools run from anywhere.
  candidates.push_back(fs::path(__FILE__).parent_path().parent_path() / "levels/default.json");
  for (const auto& c : candidates)
    if (fs::exists(c, ec)) return c.string();
  return candidates.front().string();
}
