#pragma once
#include <string>

namespace hr {

// Decimal numbers read and written the same way with every standard library the game builds
// with: the browser build's libc++ has no floating-point from_chars/to_chars.

// The whole of `text` as a number in from_chars' form (no spaces, no '+', no hex); false
// when anything is left over or the value does not fit a double.
bool ParseReal(const std::string& text, double& out);

// `f` spelled with the fewest digits that read back as `f`, read as a double: 12.3f gives
// 12.3 rather than 12.300000190734863.
double ShortestDecimal(float f);

// A number as a message shows it: six significant digits at most, "inf" and "nan" spelled out.
std::string FormatNumber(double v);

// The same on strtod and printf, which the functions above use where charconv lacks them;
// here so tests can hold the two forms to each other.
namespace portable {
bool ParseReal(const std::string& text, double& out);
double ShortestDecimal(float f);
}  // namespace portable

}  // namespace hr
