#include "content/level/LevelFields.h"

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

float Fields::number(const char* key, float def, double lo, double hi) const {
  if (!has(key)) return def;
  const json& v = obj_.at(key);
  if (!v.is_number()) fail(key, "must be a number");
  return static_cast<float>(inRange(key, v.get<double>(), lo, hi));
}

int Fields::integer(const char* key, int def, int lo, int hi) const {
  if (!has(key)) return def;
  const json& v = obj_.at(key);
  if (!v.is_number_integer()) fail(key, "must be a whole number");
  // Compared as a double first: the value may not fit any integer type.
  inRange(key, v.get<double>(), lo, hi);
  return static_cast<int>(v.get<long long>());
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
  if (!root.contains("controlPoints") || !root["controlPoints"].is_array())
    throw Error{"controlPoints (a list of [x, y, z]) is missing"};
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
    error = hr::OneLine(source + ": " + line);
    return false;
  };
  if (!hr::ParseJsonText(text, kMaxDepth, root, error)) return failed(error);
  try {
    if (!root.is_object()) throw Error{"the top level must be an object"};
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
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    candidates.push_back(exe.parent_path() / "levels" / relative);
    candidates.push_back(exe.parent_path().parent_path() / "levels" / relative);
  }
  // The source tree this file was built from, for tests and tools run from anywhere.
  candidates.push_back(fs::path(__FILE__).parent_path().parent_path().parent_path() / "levels" / relative);
  for (const auto& c : candidates)
    if (fs::exists(c, ec)) return c.string();
  return candidates.front().string();
}

}  // namespace LevelText
