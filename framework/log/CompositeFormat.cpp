/*
 * Fills numbered placeholders in a format string with values. CompositeFormat walks the string
 * once, copying plain text and reading index, width and format of each placeholder in that order.
 * shaped then turns the chosen value into text, and padding is added last, around the finished
 * text. Anything that does not fit throws FormatError, so no partly filled string is returned.
 */
#include "framework/log/CompositeFormat.h"

#include <charconv>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Korvane::Game {
namespace {

// Digits from `s` at `i` as a bounded whole number; false when there are none.
bool readNumber(const std::string& s, size_t& i, int& out, int limit) {
  size_t start = i;
  long v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + (s[i] - '0');
    // Tested after each digit, so `v` is within `limit` before the next multiplication and cannot
    // overflow however long the run of digits is.
    if (v > limit) throw FormatError("number too large in format \"" + s + "\"");
    ++i;
  }
  out = static_cast<int>(v);
  return i > start;
}

std::string shaped(const FormatArg& a, const std::string& spec, const std::string& format) {
  // Text ignores its format altogether, even a malformed one.
  if (spec.empty() || a.kind == FormatArg::Kind::Text) return a.text;
  const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(spec[0])));
  int digits = -1;
  if (spec.size() > 1) {
    size_t i = 1;
    // The number must reach the end of the format: "D3" gives 3, while "F2x" stops at the x and is
    // refused.
    if (!readNumber(spec, i, digits, 99) || i != spec.size())
      throw FormatError("bad format \"" + spec + "\" in \"" + format + "\"");
  }
  switch (kind) {
    case 'D':
    case 'X': {
      if (a.kind != FormatArg::Kind::Integer)
        throw FormatError("format \"" + spec + "\" needs a whole number in \"" + format + "\"");
      const bool hex = kind == 'X';
      // Hex shows the 64-bit pattern instead of a sign, so -1 with "x" gives sixteen f's.
      const bool negative = !a.isUnsigned && a.integer < 0 && !hex;
      // Subtracting from zero in unsigned arithmetic gives the right magnitude even for the
      // smallest long long, whose negation would overflow.
      unsigned long long v = a.isUnsigned ? a.uinteger
                             : negative   ? 0ull - static_cast<unsigned long long>(a.integer)
                                          : static_cast<unsigned long long>(a.integer);
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, v, hex ? 16 : 10);
      std::string digitsText(buf, r.ptr);
      if (hex && spec[0] == 'X')
        for (char& ch : digitsText) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      // The sign is added after the zeros and is not counted: -42 with "D5" gives "-00042".
      if (static_cast<int>(digitsText.size()) < digits) digitsText.insert(0, static_cast<size_t>(digits) - digitsText.size(), '0');
      return negative ? "-" + digitsText : digitsText;
    }
    case 'F':
    case 'E': {
      const double v = a.kind == FormatArg::Kind::Real ? a.real
                       : a.isUnsigned                  ? static_cast<double>(a.uinteger)
                                                       : static_cast<double>(a.integer);
      // Wide enough for any double in fixed form with 99 decimals.
      char buf[512];
      // Without a digit count, F shows 2 decimals and E shows 6.
      std::snprintf(buf, sizeof buf, kind == 'F' ? "%.*f" : "%.*e", digits < 0 ? (kind == 'F' ? 2 : 6) : digits, v);
      return buf;
    }
    default: throw FormatError("unknown format \"" + spec + "\" in \"" + format + "\"");
  }
}

}  // namespace

std::string CompositeFormat(const std::string& format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    // Doubled braces are handled before placeholders, so "{{0}}" comes out as "{0}" and uses no
    // value.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatError("a '}' without its '{' in \"" + format + "\"");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    int index = 0;
    if (!readNumber(format, i, index, 1 << 20)) throw FormatError("no index after '{' in \"" + format + "\"");
    int width = 0;
    bool left = false;
    if (i < format.size() && format[i] == ',') {
      ++i;
      // A minus sign puts the text on the left: "{0,-6}" with "ab" gives "ab" and four spaces.
      if (i < format.size() && format[i] == '-') {
        left = true;
        ++i;
      }
      if (!readNumber(format, i, width, 1 << 16)) throw FormatError("no width after ',' in \"" + format + "\"");
    }
    std::string spec;
    if (i < format.size() && format[i] == ':') {
      ++i;
      while (i < format.size() && format[i] != '}') spec += format[i++];
    }
    // Also catches stray characters after the index or width, such as the space in "{0 }".
    if (i >= format.size() || format[i] != '}') throw FormatError("a '{' left open in \"" + format + "\"");
    ++i;
    if (index >= static_cast<int>(args.size()))
      throw FormatError("index " + std::to_string(index) + " past the " + std::to_string(args.size()) +
                        " value(s) of \"" + format + "\"");
    std::string text = shaped(args[static_cast<size_t>(index)], spec, format);
    // Longer text is never cut; the comparison keeps the unsigned subtraction from wrapping. With
    // "{0,8:F2}", 3.14159 becomes "3.14" and gets 4 spaces in front.
    const size_t pad = text.size() < static_cast<size_t>(width) ? static_cast<size_t>(width) - text.size() : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
  }
  return out;
}

}  // namespace Korvane::Game
