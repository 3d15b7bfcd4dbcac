/*
 * Runs LevelProblems over levels that do load and checks what it reports. The tracks in use must
 * give an empty list. A starter track filled with badly placed props must give one entry per
 * misplaced prop, with the prop's index and an exact sentence. A level that would not load gives a
 * single entry quoting the loader's reason.
 */
#include <gtest/gtest.h>

#include "content/level/LevelCheck.h"
#include "content/level/LevelTemplate.h"

namespace {

LevelData shipped() {
  LevelLoad l = LoadLevelFile(DefaultLevelPath());
  EXPECT_TRUE(l.level) << l.error;
  return *l.level;
}

TEST(LevelCheck, TheShippedAndTheStarterTracksHaveNoProblem) {
  EXPECT_TRUE(LevelProblems(shipped()).empty());
  EXPECT_TRUE(LevelProblems(StarterLevel()).empty());
}

TEST(LevelCheck, WhatTheLoaderLetsThroughButARaceShowsIsListedEachTime) {
  LevelData lv = StarterLevel();
  // The starter's own props go first, so the indexes in the expected messages count from the first
  // add below.
  lv.props.clear();
  auto add = [&](const char* type, float at, float offset, float length = 0) {
    LevelProp p;
    p.type = type;
    p.at = at;
    p.offset = offset;
    p.length = length;
    lv.props.push_back(p);
  };
  add("snowMount", 100, -5, 30);    // 3.5 wide each side of -5 on a road 7 either side
  add("jumpTrack", 300, 0, 20);     // its run-up from 276, its gap to 320
  lv.props.back().height = 6;
  add("stone", 290, 0);             // on the kicker
  add("stone", 330, 0);             // past the gap: fine
  add("coins", 700, 0, 60);         // into the run-out
  // Entries come in prop order. The snowMount reaches -5 - 3.5 = -8.5 against an edge at -7, hence
  // 1.5. The stone at 290 lies between 276 and 320, while the one at 330 does not and stays out of
  // the list.
  const auto problems = LevelProblems(lv);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].prop, 0);
  EXPECT_EQ(problems[0].text, "props[0] (snowMount at 100) sticks out 1.5 past the road's left edge");
  EXPECT_EQ(problems[1].text, "props[2] (stone at 290) stands in the jump of props[1] (jumpTrack at 300)");
  EXPECT_EQ(problems[2].prop, 4);
  EXPECT_NE(problems[2].text.find("lies past the finish line"), std::string::npos) << problems[2].text;

  // The bad props are still in the level here, yet the one entry shows that a load failure
  // replaces the placement checks.
  lv.controlPoints.resize(1);
  const auto broken = LevelProblems(lv);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].text, "would not load: controlPoints needs at least 2 points");
}

}  // namespace
