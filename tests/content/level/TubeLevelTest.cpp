/*
 * Covers the tube tracks in three layers. ParseTubeLevel turns text into a level or into one error
 * line naming the field. TubeShape maps a distance across the track to a point and a normal on its
 * cross-section. TubeLayout, built from a parsed level, says which shape applies at a distance
 * along the track and blends between plain road, side boards and tunnels. The limits on sections
 * and coins depend on the track's length and finish line, so these cases are worked out on one
 * short straight track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/level/TubeLevel.h"
#include "content/level/TubeShape.h"
#include "tests/support/VectorExpect.h"

namespace {

// A straight track 400 units long, running downhill toward +Z.
const char* kTrack = R"("controlPoints": [[0, 40, 0], [0, 0, 400]])";
// The extra text must start with its own comma, as it follows the control points directly.
std::string level(const std::string& extra) { return "{" + std::string(kTrack) + extra + "}"; }

TEST(TubeLevel, EveryShippedTubeTrackLoads) {
  const std::filesystem::path dir = std::filesystem::path(DefaultTubeLevelPath()).parent_path();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    TubeLevelLoad l = LoadTubeLevelFile(entry.path().string());
    ASSERT_TRUE(l.level) << l.error;
    EXPECT_FALSE(l.level->coins.empty()) << entry.path();
    // Side boards and tunnels both, and a minute or so of riding.
    bool boards = false, tunnel = false;
    // The conditional picks which of the two flags is set; a section that is not boards counts as
    // a tunnel.
    for (const TubeSection& s : l.level->sections) (s.kind == TubeSection::Kind::Boards ? boards : tunnel) = true;
    EXPECT_TRUE(boards && tunnel) << entry.path();
    // Distance divided by top speed is the shortest possible ride in seconds, so a real ride takes
    // longer than this bound.
    EXPECT_GT(l.level->finishDistance() / l.level->maxSpeed, 40.f) << entry.path();
  }
  EXPECT_GE(files, 1);
}

TEST(TubeLevel, ReadsTheTubeTheSectionsAndTheCoins) {
  TubeLevelLoad l = ParseTubeLevel(level(R"(, "name": "Test",
      "tube": {"radius": 5, "floorWidth": 6, "maxSpeed": 20, "boardWall": 70},
      "sections": [{"type": "boards", "at": 40, "length": 60}, {"type": "tunnel", "at": 120, "length": 50}],
      "coins": [{"at": 50, "length": 20, "across": 6, "spacing": 4}])"),
                                   "t.json");
  ASSERT_TRUE(l.level) << l.error;
  const TubeLevelData& lv = *l.level;
  EXPECT_EQ(lv.name, "Test");
  EXPECT_EQ(lv.radius, 5.f);
  EXPECT_EQ(lv.floorWidth, 6.f);
  EXPECT_EQ(lv.maxSpeed, 20.f);
  ASSERT_EQ(lv.sections.size(), 2u);
  EXPECT_EQ(lv.sections[1].kind, TubeSection::Kind::Tunnel);
  // The track falls 40 over 400, so its length is the square root of 400² + 40², about 402.
  EXPECT_NEAR(lv.length, 402.f, 2.f);
  // The finish lies a fixed run-out before the end, which puts it at the 360 quoted in the errors
  // of the next test.
  EXPECT_NEAR(lv.finishDistance(), lv.length - TubeLevelData::kRunOut, 1e-4f);
  ASSERT_EQ(lv.coins.size(), 1u);
  EXPECT_EQ(lv.coins[0].spacing, 4.f);
}

// Several limits are derived. Boards at 40 with length 40 end at 80, and a section needs 12 of
// plain road before it, so the next may begin at 92 and 85 is refused. A tunnel from 300 to 360
// breaks the rule that a section ends 10 before the finish, at most at 350. Coins may go up to the
// finish itself, so 380 is refused.
TEST(TubeLevel, BadFilesGiveOneLineNamingTheField) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {"{ not json", "t.json: "},
      {"[1]", "t.json: the top level must be an object"},
      {"{}", "t.json: controlPoints (a list of [x, y, z]) is missing"},
      {level(R"(, "tube": {"radius": 50})"), "t.json: tube.radius must be from 2 to 12 (got 50)"},
      {level(R"(, "tube": {"boardWall": 90})"), "t.json: tube.boardWall must be from 45 to 85 (got 90)"},
      {R"({"controlPoints": [[0, 0, 0], [0, 0, 60]]})", "t.json: the track is 60 units long; it must be from 150 to 10000"},
      {level(R"(, "sections": [{"type": "loop", "at": 50, "length": 40}])"),
       "t.json: sections[0].type must be \"boards\" or \"tunnel\""},
      {level(R"(, "sections": [{"type": "boards", "at": 10, "length": 40}])"),
       "t.json: sections[0] begins at 10; it needs plain road before it (from 21)"},
      {level(R"(, "sections": [{"type": "boards", "at": 40, "length": 40}, {"type": "tunnel", "at": 85, "length": 30}])"),
       "t.json: sections[1] begins at 85; it needs plain road before it (from 92)"},
      {level(R"(, "sections": [{"type": "tunnel", "at": 300, "length": 60}])"),
       "t.json: sections[0] ends at 360, too near the finish line at 360 (at most 350)"},
      {level(R"(, "sections": [{"type": "boards", "at": 40, "length": 5}])"),
       "t.json: sections[0].length must be from 20 to 10000 (got 5)"},
      {level(R"(, "coins": [{"at": 20, "across": 9}])"), "t.json: coins[0].across 9 is off the track at 20; its walls reach"},
      {level(R"(, "coins": [{"at": 380}])"), "t.json: coins[0] ends at 380, past the finish line at 360"},
  };
  for (const Case& c : cases) {
    TubeLevelLoad l = ParseTubeLevel(c.text, "t.json");
    EXPECT_FALSE(l.level) << c.text;
    // Compares just the start of the message, so a case may give a prefix where the rest is the
    // parser's wording or a computed wall reach.
    EXPECT_EQ(l.error.substr(0, c.error.size()), c.error) << c.text;
    EXPECT_EQ(l.error.find('\n'), std::string::npos);
  }
}

TEST(TubeLevel, SideBoardsAndTunnelsMustLieOnAStraightHeadingAsTheStart) {
  // A bend of 30 units to the right between z 100 and 200.
  const std::string bent = R"({"controlPoints": [[0, 0, 0], [0, 0, 50], [0, 0, 100], [30, 0, 200], [30, 0, 250],
      [30, 0, 300], [30, 0, 450]], "sections": [{"type": "boards", "at": 110, "length": 60}]})";
  // The boards run from 110 to 170, wholly inside the bend, so the heading changes along them.
  TubeLevelLoad l = ParseTubeLevel(bent, "t.json");
  ASSERT_FALSE(l.level);
  EXPECT_NE(l.error.find("sections[0] turns"), std::string::npos) << l.error;
  // Past the bend, heading as the start does again: fine.
  const std::string after = R"({"controlPoints": [[0, 0, 0], [0, 0, 50], [0, 0, 100], [30, 0, 200], [30, 0, 250],
      [30, 0, 300], [30, 0, 450]], "sections": [{"type": "boards", "at": 260, "length": 60}]})";
  // The bend is about 104 long for its 100 of z, so it ends near 204 along the track, and boards
  // from 260 to 320 are on straight road again. The sideways shift of 30 does not matter, as the
  // heading is what is compared.
  EXPECT_TRUE(ParseTubeLevel(after, "t.json").level) << ParseTubeLevel(after, "t.json").error;
}

TEST(TubeShape, TheSurfaceRunsFromTheFloorUpTheWallsAndAlongTheCeiling) {
  TubeShape s;
  s.floorHalf = 2.f;
  s.radius = 4.f;
  s.wallDegrees = 90.f;
  // A quarter circle of radius 4 is about 6.28 long. With the floor's half width of 2, the top of
  // a 90-degree wall is 8.28 across, at x = 2 + 4 = 6 and y = 4.
  const float quarter = 4.f * 3.14159265f / 2.f;
  struct Case {
    float across;
    hr::Vector2 point, normal;
  };
  const Case open[] = {
      {0.f, {0, 0}, {0, 1}},
      {-1.5f, {-1.5f, 0}, {0, 1}},
      {2.f + quarter, {6, 4}, {-1, 0}},      // the top of the right wall, facing in
      {-(2.f + quarter), {-6, 4}, {1, 0}},
      {100.f, {6, 4}, {-1, 0}},              // past the top: held at it
  };
  // Negative distances mirror the point and the normal. Beyond the reach the last point is held,
  // so 100 gives the same answer as 8.28.
  for (const Case& c : open) {
    expectNear(s.point(c.across), c.point, 1e-4f);
    expectNear(s.normal(c.across), c.normal, 1e-4f);
  }
  // While the shape is open, the reach ends at the top of the wall.
  EXPECT_NEAR(s.reach(), 2.f + quarter, 1e-4f);
  s.closed = true;
  // Closed: on over the top of the arc and back along the ceiling to the middle.
  EXPECT_NEAR(s.reach(), 2.f + 2.f * quarter + 2.f, 1e-4f);
  // Two quarter arcs climb twice the radius, to y = 8, and bring x back to the floor's edge at 2;
  // from there the ceiling runs flat to the middle. The total is 2 + 12.57 + 2 = 16.57.
  expectNear(s.point(2.f + 2.f * quarter), {2, 8, 0}, 1e-4f);
  expectNear(s.point(s.reach()), {0, 8, 0}, 1e-4f);
  // Measured half a unit before the middle, on the flat ceiling, where the surface faces straight
  // down at the rider.
  expectNear(s.normal(s.reach() - 0.5f), {0, -1, 0}, 1e-4f);
}

TEST(TubeShape, WallsRiseIntoASectionAndDropBackAtItsEnd) {
  TubeLevelLoad l = ParseTubeLevel(level(R"(, "sections": [{"type": "boards", "at": 40, "length": 60},
      {"type": "tunnel", "at": 150, "length": 60}])"),
                                   "t.json");
  ASSERT_TRUE(l.level) << l.error;
  const TubeLayout layout(*l.level);
  const TubeShape road = layout.roadShape();
  // The distance 20 is before the first section, so the shape is the plain road's and no section
  // is found.
  EXPECT_EQ(layout.shapeAt(20).wallDegrees, l.level->roadWall);
  EXPECT_FALSE(layout.sectionAt(20));
  // Halfway into the rise, then the board.
  const TubeShape mid = layout.shapeAt(40 + TubeLayout::kMorph / 2);
  // Strict bounds on both sides show that the wall angle is blended and does not jump from the
  // road's value to the board's.
  EXPECT_GT(mid.wallDegrees, road.wallDegrees);
  EXPECT_LT(mid.wallDegrees, l.level->boardWall);
  // By 60, which is 20 into the section, the rise is over and the board has its full angle.
  EXPECT_EQ(layout.shapeAt(60).wallDegrees, l.level->boardWall);
  EXPECT_EQ(layout.shapeAt(60).floorHalf, l.level->floorWidth * 0.5f);
  // A rider off the top of a board lands on the road's floor.
  EXPECT_GE(road.floorHalf + 0.5f, layout.shapeAt(60).point(layout.shapeAt(60).reach()).x);
  // The section ends at 40 + 60 = 100, and the walls are already back at the road's angle there,
  // so the drop takes place before the end and the plain road after it keeps its own shape.
  EXPECT_EQ(layout.shapeAt(100).wallDegrees, road.wallDegrees);
  // The tunnel closes once its walls are up.
  EXPECT_FALSE(layout.shapeAt(155).closed);
  EXPECT_TRUE(layout.shapeAt(150 + TubeLayout::kMorph).closed);
  // The tunnel ends at 150 + 60 = 210 and is open again at that point. It is closed from the end
  // of the rise, not from its first unit, so a rider enters between walls that are still going up.
  EXPECT_FALSE(layout.shapeAt(210).closed);
}

}  // namespace
