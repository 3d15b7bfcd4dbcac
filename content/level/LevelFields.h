#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vector3.h"

// What the level readers (the race's and the tube ride's) share: reading numbers with their
// ranges, points, the control points, and turning a file into data or one error line.
namespace LevelText {

// What the game can read: beyond these a file exhausts memory or takes minutes to start.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxControlPoints = 1000;
constexpr double kMaxCoordinate = 20000;  // float positions stay finer than a millimetre

// Thrown inside a reader only; turned into the error line at the boundary.
struct Error {
  std::string what;
};

// A number as the error line shows it: whole numbers written out, others in the fewest
// digits that read back the same.
std::string Shown(double v);

// One object of a level file and its place in it ("road", "props[3]"). Every number is read
// through here with the range the game can use, so each error line names the field, the value
// and the range; a new key is one line: `f.number("key", default, lo, hi)` (top-level keys
// through `Fields(root, "")`).
class Fields {
 public:
  Fields(const nlohmann::json& obj, std::string where) : obj_(obj), where_(std::move(where)) {}

  bool has(const char* key) const { return obj_.contains(key); }
  std::string field(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
  [[noreturn]] void fail(const char* key, const std::string& problem) const { throw Error{field(key) + " " + problem}; }

  // A number from lo to hi, or `def` when the key is absent.
  float number(const char* key, float def, double lo, double hi) const;
  // A whole number from lo to hi, or `def` when the key is absent (see WholeNumber).
  int integer(const char* key, int def, int lo, int hi) const;
  // true or false, or `def` when the key is absent.
  bool flag(const char* key, bool def) const;
  // A number that must be given.
  float required(const char* key, double lo, double hi) const;
  // Text, or `def` when the key is absent.
  std::string text(const char* key, const std::string& def) const;

 private:
  double inRange(const char* key, double v, double lo, double hi) const;

  const nlohmann::json& obj_;
  std::string where_;
};

// A whole number from lo to hi (an integral value written with a fraction, 40.0, counts);
// `field` names it in the error line, which says that it must be whole.
int WholeNumber(const nlohmann::json& v, const std::string& field, int lo, int hi);

// Keys of a file's objects that the reader does not read (kept, and written back with the
// level), each said once: a typo such as "opponent" would otherwise race the default without
// a word. A key that turns up in many objects of one group (the props) is one line.
class UnknownKeys {
 public:
  // The keys of `obj` outside `known`; `where` is its place ("", "road", "props[3]").
  void note(const nlohmann::json& obj, const std::string& group, const std::string& where,
            const std::set<std::string>& known);
  // One line each, naming `source`, the key and the known key it most likely meant.
  std::vector<std::string> lines(const std::string& source) const;

 private:
  struct Found {
    std::string field, near, group;
    size_t more = 0;
  };
  std::vector<Found> found_;
  std::map<std::string, size_t> index_;
};

// The known key a typo most likely meant: a different case, or a slip or swap of one or two
// letters in a key long enough to be still recognisable; empty when none is near.
std::string NearestKey(const std::string& key, const std::set<std::string>& known);

// [x, y, z] within kMaxCoordinate; `where` names it in errors.
hr::Vector3 Point(const nlohmann::json& j, const std::string& where);
// The top-level "controlPoints": 2 to kMaxControlPoints points, none repeating the one before,
// spanning at most `maxLength` units.
std::vector<hr::Vector3> ControlPoints(const nlohmann::json& root, double maxLength);
// The "name" text, if any.
std::string Name(const nlohmann::json& root);

// Reads the file's text and hands its JSON to `parse`; the result, or one line naming the
// file and what is wrong (`error`).
bool ReadFile(const std::string& path, std::string& text, std::string& error);
bool Parse(const std::string& text, const std::string& source, const std::function<void(const nlohmann::json&)>& parse,
           std::string& error);

// A level file the game finds when none is given: `relative` (under levels/) beside the
// binary, its parent, the working directory or the source tree.
std::string FindDefault(const std::string& relative);

}  // namespace LevelText
