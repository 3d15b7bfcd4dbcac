#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

namespace hr {
namespace {

// The browser build reads options and input scripts with the portable forms: they must take
// and refuse exactly what the desktop's charconv does.
TEST(NumberText, PortableParsingAgreesWithCharconv) {
  const char* cases[] = {"0",    "1.5",   "-2.25", ".5",    "5.",   "1e3", "1E-2", "0.02", "007",   "inf",
                         "-inf", "nan",   "",      "-",     "+1",   " 1",  "1 ",   "1x",   "0x10",  "1e",
                         "e5",   "1e999", "--1",   "1.2.3", "-0x1", ".",   "abc",  "1,5",  "4.5e+1"};
  for (const char* text : cases) {
    double a = -7, b = -7;
    bool okA = ParseReal(text, a), okB = portable::ParseReal(text, b);
    EXPECT_EQ(okA, okB) << "'" << text << "'";
    if (okA && okB && !std::isnan(a)) {
      EXPECT_EQ(a, b) << "'" << text << "'";
    }
  }
}

TEST(NumberText, ShortestDecimalReadsBackAndAgrees) {
  const float cases[] = {
      0.f, 12.3f, -0.1f, 1.f / 3.f, 419.68f, 1e-7f, 3.4e38f, -123456.789f, std::numeric_limits<float>::denorm_min()};
  for (float f : cases) {
    double d = ShortestDecimal(f);
    EXPECT_EQ(static_cast<float>(d), f) << f;
    EXPECT_EQ(portable::ShortestDecimal(f), d) << f;
  }
  EXPECT_EQ(ShortestDecimal(12.3f), 12.3);
  EXPECT_TRUE(std::isinf(portable::ShortestDecimal(std::numeric_limits<float>::infinity())));
}

}  // namespace
}  // namespace hr
