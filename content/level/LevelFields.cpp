/*
 * Turns level JSON into checked values, or into one error line. Parse reads the text into a tree
 * and hands it to the caller's reader, which pulls values through Fields, Point, ControlPoints and
 * Name; a value of the wrong kind or out of range throws Error, which Parse catches and puts
 * behind the source name. Unknown keys do not fail the load: UnknownKeys gathers them during the
 * read and turns them into warning lines afterwards.
 */
#include "content/level/LevelFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"

using nlohmann::json;

namespace LevelText {

std::string Shown(double v) {
  // printf, as some standard libraries lack to_chars for doubles.
  char buf[40];
  // Plain %g would show 40000 as 4e+04, so whole numbers below 1e10 are written out.
  if (std::fabs(v) < 1e10 && v == std::floor(v)) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Seventeen digits are enough for any finite double, so the loop ends on a text that reads back
  // equal; 0.1 stops at the first.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

// An absent key returns def without a range check; a key holding null counts as present and fails.
float Fields::number(const char* key, float def, double lo, double hi) const {
  if (!has(key)) return def;
  const json& v = obj_.at(key);
  if (!v.is_number()) fail(key, "must be a number");
  return static_cast<float>(inRange(key, v.get<double>(), lo, hi));
}

int Fields::integer(const char* key, int def, int lo, int hi) const {
  if (!has(key)) return def;
  return WholeNumber(obj_.at(key), field(key), lo, hi);
}

int WholeNumber(const json& v, const std::string& field, int lo, int hi) {
  const std::string rule = " must be a whole number from " + Shown(lo) + " to " + Shown(hi);
  if (!v.is_number()) throw Error{field + rule};
  // Compared as a double first: the value may not fit any integer type.
  const double d = v.get<double>();
  // Written as a negation so that NaN fails too; 40.0 passes and 40.5 does not. The range test
  // also guarantees that the cast below fits an int.
  if (!(d == std::floor(d) && d >= lo && d <= hi)) throw Error{field + rule + " (got " + Shown(d) + ")"};
  return static_cast<int>(d);
}

namespace {

// The edits from a to b, letters compared without case, a swap of neighbours counting one.
size_t editDistance(const std::string& a, const std::string& b) {
  // tolower is undefined for most negative values, which a plain char can hold, hence the cast.
  auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // d[i][j] is the cost of turning the first i letters of a into the first j of b; the first row
  // and column are pure insertions and removals.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = low(a[i - 1]) == low(b[j - 1]);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
      // Swapped neighbours cost one edit instead of two replacements: "wdith" is 1 away from
      // "width".
      if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string NearestKey(const std::string& key, const std::set<std::string>& known) {
  // Past this a key is no typo of any, and the distance table stays small.
  if (key.size() > 64) return {};
  std::string best;
  size_t bestDistance = 3;
  for (const std::string& k : known) {
    const size_t d = editDistance(key, k);
    // At most one edit per three letters of the known key, and never more than two: "name" allows
    // one, "opponents" two. On a tie the first key in the set's order stays.
    if (d < bestDistance && d * 3 <= k.size()) best = k, bestDistance = d;
  }
  return best;
}

void UnknownKeys::note(const json& obj, const std::string& group, const std::string& where,
                       const std::set<std::string>& known) {
  if (!obj.is_object()) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& key = it.key();
    if (known.count(key)) continue;
    // The stored index is that of the entry pushed below, so nothing may be added to found_ in
    // between. A second "lenght" among the props only raises the first one's count.
    auto [at, fresh] = index_.try_emplace(group + "\n" + key, found_.size());
    if (!fresh) {
      ++found_[at->second].more;
      continue;
    }
    found_.push_back({where.empty() ? key : where + "." + key, NearestKey(key, known), group});
  }
}

std::vector<std::string> UnknownKeys::lines(const std::string& source) const {
  std::vector<std::string> out;
  for (const Found& f : found_) {
    std::string line = source + ": unknown key \"" + hr::Excerpt(f.field, 60) + "\", ignored";
    if (!f.near.empty()) line += " (did you mean \"" + f.near + "\"?)";
    if (f.more) line += "; " + std::to_string(f.more) + " more " + f.group + " have it";
    out.push_back(hr::OneLine(line));
  }
  return out;
}

bool Fields::flag(const char* key, bool def) const {
  if (!has(key)) return def;
  const json& v = obj_.at(key);
  if (!v.is_boolean()) fail(key, "must be true or false");
  return v.get<bool>();
}

float Fields::required(const char* key, double lo, double hi) const {
  if (!has(key)) fail(key, "is missing");
  return number(key, 0.f, lo, hi);
}

std::string Fields::text(const char* key, const std::string& def) const {
  if (!has(key)) return def;
  const json& v = obj_.at(key);
  if (!v.is_string()) fail(key, "must be text");
  return v.get<std::string>();
}

double Fields::inRange(const char* key, double v, double lo, double hi) const {
  // Both ends are allowed; the negated test also rejects NaN.
  if (!(v >= lo && v <= hi)) fail(key, "must be from " + Shown(lo) + " to " + Shown(hi) + " (got " + Shown(v) + ")");
  return v;
}

hr::Vector3 Point(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw Error{where + " must be [x, y, z]"};
  hr::Vector3 p;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) throw Error{where + " must hold three numbers"};
    double v = j[i].get<double>();
    if (!(std::fabs(v) <= kMaxCoordinate))
      throw Error{where + " must hold numbers from " + Shown(-kMaxCoordinate) + " to " + Shown(kMaxCoordinate) +
                  " (got " + Shown(v) + ")"};
    p[static_cast<int>(i)] = static_cast<float>(v);
  }
  return p;
}

std::vector<hr::Vector3> ControlPoints(const json& root, double maxLength) {
  if (!root.contains("controlPoints")) throw Error{"controlPoints (a list of [x, y, z]) is missing"};
  if (!root["controlPoints"].is_array()) throw Error{"controlPoints must be a list of [x, y, z]"};
  const json& cps = root["controlPoints"];
  if (cps.size() > kMaxControlPoints)
    throw Error{"controlPoints has " + std::to_string(cps.size()) + " points; at most " +
                std::to_string(kMaxControlPoints)};
  std::vector<hr::Vector3> out;
  for (size_t i = 0; i < cps.size(); ++i) out.push_back(Point(cps[i], "controlPoints[" + std::to_string(i) + "]"));
  if (out.size() < 2) throw Error{"controlPoints needs at least 2 points"};
  double length = 0;
  for (size_t i = 1; i < out.size(); ++i) {
    float d = hr::Vector3::Distance(out[i], out[i - 1]);
    // Only neighbours are compared: a track may come back to an earlier point, but two in a row
    // must be at least 1 unit apart.
    if (d < 1.f) throw Error{"controlPoints[" + std::to_string(i) + "] repeats the point before it"};
    length += d;
  }
  // The track follows the points closely; its own length is checked once it is sampled.
  if (length > maxLength)
    throw Error{"controlPoints span " + Shown(std::round(length)) + " units; the track can be at most " +
                Shown(maxLength) + " long"};
  return out;
}

std::string Name(const json& root) {
  // A missing name is not an error; the writer in turn leaves out an empty one.
  if (!root.contains("name")) return {};
  if (!root["name"].is_string()) throw Error{"name must be text"};
  return root["name"].get<std::string>();
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  if (hr::ReadTextFile(path, kMaxFileBytes, text, error)) return true;
  error = hr::OneLine(error);
  return false;
}

bool Parse(const std::string& text, const std::string& source, const std::function<void(const json&)>& parse,
           std::string& error) {
  json root;
  // One line, whatever the path or the library's message held.
  auto failed = [&](const std::string& line) {
    // line may be error itself, as in the call below; the sum is built before the assignment, so
    // the text survives.
    error = hr::OneLine(source + ": " + line);
    return false;
  };
  if (!hr::ParseJsonText(text, kMaxDepth, root, error)) return failed(error);
  try {
    if (!root.is_object()) throw Error{"the top level must be an object"};
    // The reader may have stored part of its result when it throws, so the caller must drop it
    // when Parse returns false.
    parse(root);
  } catch (const Error& e) {
    return failed(e.what);
  } catch (const json::exception& e) {
    return failed(hr::Excerpt(e.what(), 160));
  }
  return true;
}

std::string FindDefault(const std::string& relative) {
  namespace fs = std::filesystem;
  std::vector<fs::path> candidates = {fs::path("levels") / relative};
  std::error_code ec;
  // This link exists on Linux; where it can't be read, ec is set and the two places by the binary
  // are skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "levels" / relative);
    candidates.push_back(exe.parent_path().parent_path() / "levels" / relative);
  }
  // The source tree this file was built from, for tests and tools run from anywhere.
  candidates.push_back(fs::path(__FILE__).parent_path().parent_path().parent_path() / "levels" / relative);
  for (const auto& c : candidates)
    if (fs::exists(c, ec)) return c.string();
  // None exists: the path under the working directory is returned anyway, so the caller's read is
  // what reports the failure.
  return candidates.front().string();
}

}  // namespace LevelText
