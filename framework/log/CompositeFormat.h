#pragma once
#include <charconv>
#include <concepts>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvane::Game {

// A format string that does not fit its values: a brace left open or closed alone, an index
// past the values, a width or format a value cannot take.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value of a composite format, as text, and as a number where it is one (so "{0:F2}"
// and "{0:D3}" can shape it).
struct FormatArg {
  enum class Kind { Text, Integer, Real };
  Kind kind = Kind::Text;
  std::string text;
  long long integer = 0;
  unsigned long long uinteger = 0;
  bool isUnsigned = false;
  double real = 0.0;

  FormatArg(const char* s) : text(s ? s : "") {}
  FormatArg(std::string s) : text(std::move(s)) {}
  FormatArg(std::string_view s) : text(s) {}
  FormatArg(bool b) : text(b ? "true" : "false") {}
  FormatArg(char c) : text(1, c) {}
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T v) : kind(Kind::Integer) {
    if constexpr (std::is_unsigned_v<T>) {
      uinteger = v;
      isUnsigned = true;
      integer = static_cast<long long>(v);
    } else {
      integer = v;
    }
    text = std::is_unsigned_v<T> ? std::to_string(uinteger) : std::to_string(integer);
  }
  template <std::floating_point T>
  FormatArg(T v) : kind(Kind::Real), real(static_cast<double>(v)) {
    char buf[64];
    // The shortest text that reads back as the same value: 0.1 prints as 0.1.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    text.assign(buf, r.ptr);
  }
  // Anything else with a stream output.
  template <class T>
    requires(!std::integral<T> && !std::floating_point<T> && !std::convertible_to<const T&, std::string_view> &&
             requires(std::ostream& o, const T& t) { o << t; })
  FormatArg(const T& v) {
    std::ostringstream o;
    o << v;
    text = o.str();
  }
};

// Fills "{0}", "{1,8}", "{0:F2}", "{2,-6:D3}" with `args` ("{{" and "}}" stand for braces).
// Formats: D[n] and X[n] for whole numbers, F[n] and E[n] for numbers; on text a format is
// ignored. Throws FormatError when the string and the values do not fit.
std::string CompositeFormat(const std::string& format, const std::vector<FormatArg>& args);

}  // namespace Korvane::Game
