/*
 * Table tests for two race helpers: RaceTimer::Format's clock text from seconds, and
 * HalvesSteer::Side's -1, 0 or 1 from a position between 0 and 1.
 */
#include <gtest/gtest.h>

#include "game/player/HalvesSteer.h"
#include "game/ui/RaceTimer.h"

TEST(RaceTimer, ShowsMinutesSecondsAndTenthsNeverAheadOfTheRace) {
  struct Case {
    double seconds;
    const char* shown;
  };
  // Tenths are cut, not rounded: 59.99 stays 0:59.9, and a negative time shows as zero.
  for (Case c : {Case{0.0, "0:00.0"}, Case{0.09, "0:00.0"}, Case{7.46, "0:07.4"}, Case{59.99, "0:59.9"},
                 Case{60.0, "1:00.0"}, Case{62.05, "1:02.0"}, Case{600.0, "10:00.0"}, Case{-3.0, "0:00.0"}})
    EXPECT_EQ(RaceTimer::Format(c.seconds), c.shown) << c.seconds;
}

TEST(HalvesSteer, EachHalfSteersItsWayAndTheMiddleGoesStraight) {
  HalvesSteer h;
  struct Case {
    float x;
    int side;
  };
  for (Case c : {Case{0.f, -1}, Case{0.41f, -1}, Case{0.43f, 0}, Case{0.5f, 0}, Case{0.57f, 0}, Case{0.59f, 1},
                 Case{1.f, 1}})
    EXPECT_EQ(h.Side(c.x), c.side) << c.x;
}
