/*
 * Converts numbers to and from text, with one result whichever standard library is used. The
 * portable versions build on strtod and snprintf; the public ones use charconv where the library
 * has it and otherwise forward to them.
 */
#include "engine/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace hr {

namespace portable {

bool ParseReal(const std::string& text, double& out) {
  // strtod also takes what from_chars refuses; keep to the same form.
  size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  if (at >= text.size()) return false;
  char c = text[at];
  // Turns away the leading spaces and '+' that strtod would skip; 'i' and 'n' let "inf" and "nan"
  // through.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N'))
    return false;
  if (c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) return false;
  // strtod sets errno only on a range error, so an old value must be cleared first.
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  out = v;
  return true;
}

double ShortestDecimal(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  // Nine significant digits always identify a float. For 12.3f the tries are "1e+01", "12", then
  // "12.3", which reads back equal.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return std::strtod(buf, nullptr);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

bool ParseReal(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // Use out only on true: "12abc" stores 12 and still fails because p stops before end.
  return !text.empty() && ec == std::errc() && p == end;
}

double ShortestDecimal(float f) {
  if (!std::isfinite(f)) return f;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

#else

bool ParseReal(const std::string& text, double& out) { return portable::ParseReal(text, out); }
double ShortestDecimal(float f) { return portable::ShortestDecimal(f); }

#endif

std::string FormatNumber(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

}  // namespace hr
