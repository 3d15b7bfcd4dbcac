/*
 * Checks the level reader from three sides: the default level on disk, a path that does not exist,
 * and JSON text handed straight to ParseLevel. Both entry points return a LevelLoad, whose level
 * is empty on failure while error carries the message, so the failure tests look at both. The
 * malformed texts and their messages stand in parallel arrays matched by index.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "content/LevelFile.h"

namespace {

TEST(LevelFile, DefaultLevelLoads) {
  LevelLoad l = LoadLevelFile(DefaultLevelPath());
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_TRUE(l.error.empty());
  EXPECT_GE(l.level->controlPoints.size(), 2u);
  EXPECT_FALSE(l.level->props.empty());
}

TEST(LevelFile, MissingFileIsAnErrorNamingIt) {
  LevelLoad l = LoadLevelFile("/nonexistent/dir/level.json");
  EXPECT_FALSE(l.level);
  EXPECT_EQ(l.error, "/nonexistent/dir/level.json: cannot be read");
}

TEST(LevelFile, MalformedLevelsGiveOneClearLine) {
  // Two points that are valid by themselves, so a text built by with() is rejected for the part
  // appended to it. The extra must bring its own leading comma, since with() only joins the pieces
  // inside one pair of braces.
  const char* two = R"("controlPoints": [[0, 10, 0], [0, 0, 50]])";
  auto with = [&](const std::string& extra) { return "{" + std::string(two) + extra + "}"; };
  const std::string texts[] = {
      "{ not json",
      "[1, 2]",
      "{}",
      R"({"controlPoints": [[0, 0, 0]]})",
      R"({"controlPoints": [[0, 0, 0], [0, "a", 5]]})",
      R"({"controlPoints": [[0, 0, 0], [0, 0, 0]]})",
      with(R"(, "road": {"waypointSpacing": 8})"),
      with(R"(, "road": {"slices": 0})"),
      with(R"(, "props": [{"type": "rocket", "at": 5}])"),
      with(R"(, "props": [{"type": "coins"}])"),
      with(R"(, "props": [{"type": "jumpTrack", "at": 5, "length": 2, "height": 3}])"),
      with(R"(, "props": [{"type": "jumpPad", "at": 5, "jumpGravity": 1.5}])"),
      with(R"(, "props": [{"type": "speedPad", "at": -1}])"),
  };
  const char* expected[] = {
      "not valid JSON",
      "the top level must be an object",
      "controlPoints (a list of [x, y, z]) is missing",
      "controlPoints needs at least 2 points",
      "controlPoints[1] must hold three numbers",
      "controlPoints[1] repeats the point before it",
      "road.waypointSpacing must be from 3 to 6",
      "road.slices must be from 1 to 64",
      "props[0].type \"rocket\" is unknown",
      "props[0].at is missing",
      "props[0] needs a gap length of at least 4 and a positive height",
      "props[0].jumpGravity must be a whole number",
      "props[0].at must not be negative",
  };
  // A row added to one table alone would shift the pairing, so unequal lengths stop the build.
  static_assert(std::size(texts) == std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    LevelLoad l = ParseLevel(texts[i], "lv.json");
    EXPECT_FALSE(l.level) << texts[i];
    // rfind from position 0 can match only at the very start, so the message has to begin with the
    // name given to ParseLevel.
    EXPECT_EQ(l.error.rfind("lv.json: ", 0), 0u) << l.error;
    EXPECT_NE(l.error.find(expected[i]), std::string::npos) << l.error;
    EXPECT_EQ(l.error.find('\n'), std::string::npos) << l.error;
  }
}

TEST(LevelFile, OptionalSettingsTakeTheirDefaults) {
  LevelLoad l = ParseLevel(R"({"controlPoints": [[0, 10, 0], [0, 0, 50]], "props": [{"type": "speedPad", "at": 30}]})",
                           "lv.json");
  ASSERT_TRUE(l.level) << l.error;
  EXPECT_EQ(l.level->waypointSpacing, 4.f);
  ASSERT_EQ(l.level->props.size(), 1u);
  // The prop gives only type and at, so these values cannot come from the text.
  EXPECT_EQ(l.level->props[0].accTime, 5.f);
  EXPECT_EQ(l.level->props[0].accSpeed, 70.f);
}

}  // namespace
