/*
 * Draws the starter level into an image and counts pixels by colour to see that the road, the
 * props and the height profile appear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/editor/TrackMap.h"
#include "content/level/LevelTemplate.h"

namespace {

TEST(TrackMap, ShowsTheRoadThePropsInTheirColoursAndTheProfile) {
  const LevelData lv = StarterLevel();
  const TrackMapImage img = DrawTrackMap(lv, 900, 600);
  ASSERT_EQ(img.width, 900);
  ASSERT_EQ(img.rgba.size(), 900u * 600u * 4u);
  auto count = [&](hr::Color c) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        hr::Color p = img.at(x, y);
        // Adds 1 when all three channels match. The margin of 0.02 is about 5 steps of 255, wide
        // enough for rounding to bytes.
        n += std::fabs(p.r - c.r) < 0.02f && std::fabs(p.g - c.g) < 0.02f && std::fabs(p.b - c.b) < 0.02f;
      }
    return n;
  };
  EXPECT_GT(count(hr::Color::Hex(0x5c6b7a)), 2000) << "the road";
  for (const char* type : {"speedPad", "jumpPad", "stone", "car", "coins"}) EXPECT_GT(count(PropColor(type)), 20) << type;
  EXPECT_GT(count(hr::Color::Hex(0x1c7ed6)), 300) << "the height profile's line";
}

}  // namespace
