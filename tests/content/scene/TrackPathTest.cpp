/*
 * Builds road paths from level data and checks the geometry they give. The first two tests walk
 * the samples of the default level, looking at spacing, descent and the frame of direction, side
 * and normal at each one. The others use small hand-made inputs, where the right answer for a
 * curve, a rotation or a jump can be worked out on paper. Each path is built from a whole level,
 * so a test sets its control points and props before calling Build.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/level/LevelFile.h"
#include "content/scene/TrackPath.h"
#include "engine/math/Mathf.h"

using hr::Vector3;

namespace {

const LevelData& defaultLevel() {
  // Static, so the file is read on the first call only and later calls return the same level.
  static LevelData level = *LoadLevelFile(DefaultLevelPath()).level;
  return level;
}

TEST(TrackPath, DefaultTrackIsLongEvenlySpacedDownhillTowardPlusZ) {
  TrackPath path = TrackPath::Build(defaultLevel());
  const auto& s = path.samples();
  ASSERT_GE(s.size(), 660u);  // 600 waypoints and the run-out beyond them
  for (size_t i = 1; i < s.size(); ++i) {
    float d = Vector3::Distance(s[i].position, s[i - 1].position);
    EXPECT_GE(d, 3.f) << i;
    EXPECT_LE(d, 6.f) << i;
    EXPECT_GT(s[i].dir.z, 0.3f) << i;  // never turns back up the mountain
  }
  EXPECT_GT(s.back().position.z - s.front().position.z, 2000.f);
  EXPECT_LT(s.back().position.y - s.front().position.y, -200.f);
  // Downhill everywhere but on the kickers of the jumps.
  int climbing = 0;
  // Each comparison adds 1 or 0, so this counts the samples that lie higher than the one before.
  for (size_t i = 1; i < s.size(); ++i) climbing += s[i].position.y > s[i - 1].position.y;
  EXPECT_LT(climbing, 20);
}

TEST(TrackPath, FramesAreOrthonormalAndBankIntoCurves) {
  TrackPath path = TrackPath::Build(defaultLevel());
  float maxBank = 0.f;
  for (const TrackFrame& f : path.samples()) {
    EXPECT_NEAR(f.dir.magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(f.normal.magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(f.dir, f.normal), 0.f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(f.side, f.normal), 0.f, 1e-4f);
    // A unit normal with y above 0.9 leans less than about 26 degrees from upright.
    EXPECT_GT(f.normal.y, 0.9f);
    maxBank = std::max(maxBank, std::fabs(f.side.y));
  }
  // For a unit side vector, y is the sine of its tilt, so the steepest bank must pass sin 3
  // degrees, about 0.052.
  EXPECT_GT(maxBank, std::sin(3.f * hr::Mathf::Deg2Rad));  // the curves are banked
}

TEST(TrackPath, RightHandCurveTiltsTheSurfaceInward) {
  LevelData lv;
  lv.controlPoints = {{0, 0, 0}, {0, 0, 60}, {40, 0, 110}, {100, 0, 130}, {160, 0, 130}};
  TrackPath path = TrackPath::Build(lv);
  TrackFrame mid = path.frameAt(path.length() * 0.5f);
  ASSERT_GT(mid.dir.x, 0.3f);      // heading right, turning right
  // This is the normal's horizontal part measured along (dir.z, -dir.x), the direction to the
  // right of travel. Heading straight along +z it reduces to normal.x, positive when the surface
  // leans right.
  EXPECT_GT(mid.normal.x * mid.dir.z - mid.normal.z * mid.dir.x, 0.f);  // normal leans toward the inside
  EXPECT_LT(mid.side.y, 0.f);      // the right edge (inside) is lower
}

TEST(TrackPath, WaypointRotationFollowsTheConvention) {
  TrackFrame f;
  f.position = {0, 0, 0};
  f.dir = Vector3(0.3f, -0.1f, 1.f).normalized();
  // The inner cross product gives a level vector to the right; crossing dir with it gives the
  // upward normal square to the slope.
  f.normal = Vector3::Cross(f.dir, Vector3::Cross(Vector3::up(), f.dir)).normalized();
  f.side = Vector3::Cross(f.normal, f.dir);
  hr::Quaternion q = f.waypointRotation();
  EXPECT_NEAR(Vector3::Distance(q * Vector3::right(), f.dir), 0.f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(q * Vector3::forward(), f.normal), 0.f, 1e-4f);
}

TEST(TrackPath, JumpTrackLeavesAGapAfterARunUp) {
  LevelData lv;
  lv.controlPoints = {{0, 50, 0}, {0, 40, 100}, {0, 30, 200}, {0, 20, 300}};
  LevelProp jump;
  jump.type = "jumpTrack";
  jump.at = 120;
  jump.length = 20;
  jump.height = 8;
  lv.props.push_back(jump);
  TrackPath path = TrackPath::Build(lv);
  ASSERT_EQ(path.gaps().size(), 1u);
  int gapSamples = 0;
  for (int i = 0; i < static_cast<int>(path.samples().size()); ++i) {
    float s = path.spacing() * static_cast<float>(i);
    // Both ends are exclusive: a sample exactly at 120 or 140 is still road. Samples 4 apart would
    // put 124, 128, 132 and 136 in the gap, the four counted below.
    EXPECT_EQ(path.isGap(i), s > 120.f && s < 140.f) << s;
    gapSamples += path.isGap(i);
  }
  EXPECT_EQ(gapSamples, 4);
  // The kicker lifts the road just before the gap, above the plain slope.
  lv.props.clear();
  TrackPath plain = TrackPath::Build(lv);
  EXPECT_GT(path.frameAt(119.f).position.y, plain.frameAt(119.f).position.y + 1.5f);
  EXPECT_NEAR(path.frameAt(90.f).position.y, plain.frameAt(90.f).position.y, 1e-3f);
}

}  // namespace
