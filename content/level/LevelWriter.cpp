/*
 * Writes a level as JSON text for the loader to read back, and saves it to a file. The text is put
 * together by hand, which fixes the order of keys and the line breaks: number and text make the
 * values, Object joins them into one-line objects, and LevelText places one point or prop per
 * line. Keys the game does not read come after the known ones of their object, from the JSON text
 * kept at load.
 */
#include "content/level/LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/NumberText.h"
#include "engine/core/TextFile.h"

namespace {

// A float as the loader reads it back to the same float, in the fewest digits; whole
// numbers without a decimal point, and no "-0".
std::string number(float v) {
  if (v == 0.f) return "0";
  if (std::fabs(v) < 1e9f && v == std::floor(v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
  }
  // Widened directly to double, 0.1f would come out as 0.10000000149011612.
  return nlohmann::json(hr::ShortestDecimal(v)).dump();
}

// dump adds the quotes and escapes; it throws if s is not valid UTF-8.
std::string text(const std::string& s) { return nlohmann::json(s).dump(); }

class Object {
 public:
  // value must already be JSON text, as it goes in unquoted.
  void add(const char* key, const std::string& value) {
    out_ += out_.empty() ? "{" : ", ";
    out_ += text(key) + ": " + value;
  }
  void extras(const LevelExtraKeys& keys) {
    for (const auto& [k, v] : keys) {
      out_ += out_.empty() ? "{" : ", ";
      out_ += text(k) + ": " + v;
    }
  }
  std::string done() const { return out_.empty() ? "{}" : out_ + "}"; }

 private:
  std::string out_;
};

// A prop's keys: those its type always shows, then any other whose value is not the
// default, in the order below.
std::string prop(const LevelProp& p) {
  // The loader fills an absent key from these same LevelProp defaults, which is why leaving out a
  // default value loses nothing.
  static const LevelProp kDefault;
  std::vector<std::string> shown;
  if (p.type == "coins") shown = {"length", "offset", "spacing"};
  else if (p.type == "snowMount") shown = {"length", "offset"};
  else if (p.type == "jumpTrack") shown = {"length", "height"};
  else if (p.type == "speedPad") shown = {"accTime", "accSpeed"};
  else if (p.type == "jumpPad" || p.type == "flipPad") shown = {"jumpGravity", "jumpFallSpeed"};
  else if (p.type == "stone") shown = {"offset"};
  else if (p.type == "car" && p.drive) shown = {"offset", "drive", "speed"};
  else if (p.type == "car") shown = {"offset", "drive"};
  // A parked car at offset 0 still shows both offset and drive, but its speed only when that is
  // not 8.
  auto always = [&](const char* key) { return std::find(shown.begin(), shown.end(), key) != shown.end(); };
  Object o;
  o.add("type", text(p.type));
  o.add("at", number(p.at));
  auto real = [&](const char* key, float v, float def) {
    if (always(key) || v != def) o.add(key, number(v));
  };
  auto whole = [&](const char* key, int v, int def) {
    if (always(key) || v != def) o.add(key, std::to_string(v));
  };
  real("length", p.length, kDefault.length);
  real("offset", p.offset, kDefault.offset);
  real("height", p.height, kDefault.height);
  real("accTime", p.accTime, kDefault.accTime);
  real("accSpeed", p.accSpeed, kDefault.accSpeed);
  whole("jumpGravity", p.jumpGravity, kDefault.jumpGravity);
  whole("jumpFallSpeed", p.jumpFallSpeed, kDefault.jumpFallSpeed);
  real("spacing", p.spacing, kDefault.spacing);
  if (always("drive") || p.drive != kDefault.drive) o.add("drive", p.drive ? "true" : "false");
  real("speed", p.speed, kDefault.speed);
  o.extras(p.extraKeys);
  return o.done();
}

}  // namespace

std::string LevelText(const LevelData& lv) {
  std::string s = "{\n";
  auto line = [&](const std::string& key, const std::string& value) { s += "  " + text(key) + ": " + value + ",\n"; };
  if (!lv.name.empty()) line("name", text(lv.name));
  line("opponents", std::to_string(lv.opponents));

  // Road keys are written even at their defaults, unlike most of a prop's.
  Object road;
  road.add("slices", std::to_string(lv.slices));
  road.add("waypointSpacing", number(lv.waypointSpacing));
  road.add("width", number(lv.roadWidth));
  road.add("railHeight", number(lv.railHeight));
  road.add("maxBank", number(lv.maxBank));
  road.add("startDistance", number(lv.startDistance));
  road.extras(lv.roadExtraKeys);
  line("road", road.done());

  std::string points = "[";
  for (size_t i = 0; i < lv.controlPoints.size(); ++i) {
    const hr::Vector3 p = lv.controlPoints[i];
    points += (i ? ",\n    [" : "\n    [") + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "]";
  }
  line("controlPoints", points + (lv.controlPoints.empty() ? "]" : "\n  ]"));

  std::string boards = "[";
  for (size_t i = 0; i < lv.scoreBoards.size(); ++i) boards += (i ? ", " : "") + std::to_string(lv.scoreBoards[i]);
  line("scoreBoards", boards + "]");

  std::string props = "[";
  for (size_t i = 0; i < lv.props.size(); ++i) props += (i ? ",\n    " : "\n    ") + prop(lv.props[i]);
  line("props", props + (lv.props.empty() ? "]" : "\n  ]"));

  // The values go in as stored JSON text. The loader puts only keys outside its known set here, so
  // none of them repeats one written above.
  for (const auto& [k, v] : lv.extraKeys) line(k, v);
  // s ends in a comma and a newline, so size - 2 is the comma. There is one even for an empty
  // level, as opponents is written regardless.
  s.erase(s.size() - 2, 1);  // the last line's comma
  return s + "}\n";
}

// Nothing is validated here: a level the loader would refuse is written all the same. On failure,
// error is a single line.
bool WriteLevelFile(const std::string& path, const LevelData& level, std::string& error) {
  if (!hr::WriteTextFileAtomically(path, LevelText(level), error)) {
    error = hr::OneLine(error);
    return false;
  }
  return true;
}
