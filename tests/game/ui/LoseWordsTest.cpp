/*
 * Runs LoseWords::For over a table of race fractions and compares the exact sentence it returns
 * for each, from the start line to past the finish and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/LoseWords.h"

// "so close" only where it is true; every line says how far the racer got.
TEST(LoseWords, SayHowFarTheRacerGot) {
  struct Case {
    float fraction;
    const char* words;
  };
  // Percentages are cut, not rounded, so 0.999 reads 99%; 1.5 is capped at 100% and NaN reads as
  // 0%.
  for (Case c : {Case{0.f, "a rough start: 0% of the way - have another go!"},
                 Case{0.07f, "a rough start: 7% of the way - have another go!"},
                 Case{0.3f, "30% of the way down - have another go!"},
                 Case{0.62f, "past halfway: 62% of the way - have another go!"},
                 Case{0.93f, "so close: 93% of the way - have another go!"},
                 Case{0.999f, "so close: 99% of the way - have another go!"},
                 Case{1.5f, "so close: 100% of the way - have another go!"},
                 Case{std::nanf(""), "a rough start: 0% of the way - have another go!"}})
    EXPECT_EQ(LoseWords::For(c.fraction), c.words) << c.fraction;
}
