#include "content/level/LevelFile.h"

#include <cmath>
#include <set>

#include "content/level/LevelFields.h"
#include "content/level/TrackLength.h"
#include "engine/core/TextFile.h"

namespace {

using nlohmann::json;

// What the game can build and race (the file's own limits are LevelText's). Beyond these a
// level exhausts memory, takes minutes to start, or throws the racer out of the world.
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

using LevelError = LevelText::Error;
using LevelFields = LevelText::Fields;
using LevelText::Shown;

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

void controlPoints(const json& root, LevelData& lv) { lv.controlPoints = LevelText::ControlPoints(root, kMaxTrackLength); }

void road(const json& root, LevelData& lv, LevelText::UnknownKeys& unknown) {
  if (root.contains("road") && !root["road"].is_object()) throw LevelError{"road must be an object"};
  static const json kNone = json::object();
  LevelFields f(root.contains("road") ? root["road"] : kNone, "road");
  lv.slices = f.integer("slices", lv.slices, 1, 64);
  lv.waypointSpacing = f.number("waypointSpacing", lv.waypointSpacing, 3, 6);
  lv.roadWidth = f.number("width", lv.roadWidth, 4, 60);
  lv.railHeight = f.number("railHeight", lv.railHeight, 0, 10);
  lv.maxBank = f.number("maxBank", lv.maxBank, -30, 30);
  lv.startDistance = f.number("startDistance", lv.startDistance, 0, kMaxTrackLength);
  if (root.contains("road")) {
    lv.roadExtraKeys = extraKeys(root["road"], kRoadKeys);
    unknown.note(root["road"], "road", "road", kRoadKeys);
  }
}

// Returns how many objects the prop places (a coin line places one per coin).
size_t prop(const json& p, const std::string& where, const LevelData& lv, LevelProp& prop) {
  if (!p.is_object()) throw LevelError{where + " must be an object"};
  if (!p.contains("type")) throw LevelError{where + ".type is missing"};
  if (!p["type"].is_string()) throw LevelError{where + ".type must be text"};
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

void props(const json& root, LevelData& lv, LevelText::UnknownKeys& unknown) {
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
    unknown.note(props[i], "props", where, kPropKeys);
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
    lv.scoreBoards.push_back(LevelText::WholeNumber(boards[i], where, 1, kMaxMultiplier));
  }
}

// Checks against the road itself, once the numbers are known to be sane.
void fitsTheTrack(const LevelData& lv) {
  const double length = TrackLength(lv);
  if (length < kMinTrackLength)
    throw LevelError{"the track is " + Shown(std::round(length)) + " units long; it must be at least " +
                     Shown(kMinTrackLength)};
  if (length > kMaxTrackLength)
    throw LevelError{"the track is " + Shown(std::round(length)) + " units long; it can be at most " +
                     Shown(kMaxTrackLength)};
  // The racer waits on the road with waypoints ahead of it.
  const double lastStart = length - kMinTrackLength / 2;
  if (lv.startDistance > lastStart)
    throw LevelError{"road.startDistance " + Shown(lv.startDistance) + " is too near the end of the track (at most " +
                     Shown(std::floor(lastStart)) + ")"};
  // The finish line and the run-out take the end of the track, some road after the start.
  const double finish = length - RunOutLayout::Length(lv.scoreBoards.size());
  if (finish < lv.startDistance + kMinRace)
    throw LevelError{"the track is " + Shown(std::round(length)) + " units long; the run-out of " +
                     std::to_string(lv.scoreBoards.size()) + " boards needs " +
                     Shown(std::ceil(RunOutLayout::Length(lv.scoreBoards.size()))) + " of them and the race at least " +
                     Shown(kMinRace) + " after the start"};
  for (size_t i = 0; i < lv.props.size(); ++i) {
    const LevelProp& p = lv.props[i];
    const double end = static_cast<double>(p.at) + p.length;
    if (end > length)
      throw LevelError{"props[" + std::to_string(i) + "] ends at " + Shown(end) + ", past the end of the track (" +
                       Shown(std::floor(length)) + " units long)"};
  }
}

LevelData parse(const json& root, LevelText::UnknownKeys& unknown) {
  LevelData lv;
  unknown.note(root, "", "", kTopKeys);
  lv.name = LevelText::Name(root);
  controlPoints(root, lv);
  road(root, lv, unknown);
  lv.opponents = LevelFields(root, "").integer("opponents", lv.opponents, 0, kMaxGrid);
  props(root, lv, unknown);
  scoreBoards(root, lv);
  lv.extraKeys = extraKeys(root, kTopKeys);
  fitsTheTrack(lv);
  return lv;
}

}  // namespace

LevelLoad ParseLevel(const std::string& text, const std::string& source) {
  LevelLoad out;
  LevelText::UnknownKeys unknown;
  if (!LevelText::Parse(text, source, [&](const json& root) { out.level = parse(root, unknown); }, out.error))
    out.level.reset();
  else
    out.warnings = unknown.lines(source);
  return out;
}

LevelLoad LoadLevelFile(const std::string& path) {
  LevelLoad out;
  std::string text;
  if (!LevelText::ReadFile(path, text, out.error)) return out;
  return ParseLevel(text, path);
}

std::string DefaultLevelPath() { return LevelText::FindDefault("default.json"); }
