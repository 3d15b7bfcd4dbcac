#include <gtest/gtest.h>

#include "engine/render/detail/SceneScale.h"

namespace {

constexpr double kBudget = 1.0 / 60.0;

// Feeds `windows` judging windows of frames that each take `seconds`.
float run(hr::SceneScale& s, double seconds, int windows = 1) {
  for (int i = 0; i < windows * hr::SceneScale::kWindow; ++i) s.frame(seconds);
  return s.scale();
}

TEST(SceneScale, StaysWholeWhileFramesKeepToTheBudget) {
  hr::SceneScale s(kBudget);
  EXPECT_EQ(run(s, kBudget, 10), 1.f);
  EXPECT_EQ(run(s, kBudget * 0.5, 10), 1.f);
}

TEST(SceneScale, SlowFramesLowerItToTheFloorAndFastOnesBringItBack) {
  hr::SceneScale s(kBudget, 0.6f);
  const float first = run(s, kBudget * 1.3);
  EXPECT_LT(first, 1.f);
  EXPECT_GE(first, 1.f - 3 * hr::SceneScale::kStep) << "never more than three steps at once";
  EXPECT_FLOAT_EQ(run(s, kBudget * 3.0, 20), 0.6f) << "never below the floor";
  // Quick frames: back up a step at a time, to whole and no further.
  EXPECT_FLOAT_EQ(run(s, kBudget * 0.3), 0.6f + hr::SceneScale::kStep);
  EXPECT_FLOAT_EQ(run(s, kBudget * 0.3, 20), 1.f);
}

// A frame that would go just over the budget with the pixels a step adds keeps the scale.
TEST(SceneScale, DoesNotStepUpIntoASlowFrame) {
  hr::SceneScale s(kBudget, 0.6f);
  run(s, kBudget * 3.0, 20);
  EXPECT_FLOAT_EQ(run(s, kBudget * 0.9, 5), 0.6f);
}

TEST(SceneScale, StallsAndLoadsAreNotCounted) {
  hr::SceneScale s(kBudget);
  EXPECT_EQ(run(s, 0.5, 5), 1.f);
  EXPECT_EQ(run(s, 0.0, 5), 1.f);
}

}  // namespace
