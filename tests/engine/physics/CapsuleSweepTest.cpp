#include <gtest/gtest.h>

#include "engine/physics/detail/CapsuleSweep.h"

namespace hr {
namespace {

// Upright capsule: radius 0.5, cap centres 0.5 above and below its centre.
TEST(CapsuleSweepTest, FirstContactWithEachFeature) {
  const btVector3 up(0, 1, 0);
  // A floor triangle around the origin and a wall triangle standing at z = 2.
  const btVector3 floor[3] = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
  const btVector3 wall[3] = {{-5, 0, 2}, {5, 0, 2}, {0, 5, 2}};
  const btVector3 fin[3] = {{0, 0, 2}, {0, 3, 2}, {0, 0, 3}};    // edge-on, upright leading edge
  const btVector3 rake[3] = {{0, 0, 2}, {0, 0, 3}, {0, 3, 2.5f}};  // edge-on, leading edge leaning back
  struct Case {
    const char* what;
    const btVector3* tri;
    btVector3 centre, motion;
    bool hit;
    btScalar t;
    btVector3 normal;
  } cases[] = {
      // The lower cap's bottom starts 2 above the floor and falls 4.
      {"falling onto the face", floor, {0, 3, 0}, {0, -4, 0}, true, 0.5f, {0, 1, 0}},
      {"moving away", floor, {0, 1.2f, 0}, {0, 1, 0}, false, 1, {}},
      {"gliding along, clear of it", floor, {0, 1.2f, 0}, {1, 0, 0}, false, 1, {}},
      {"resting on it and pressing", floor, {0, 0.999f, 0}, {0.5f, -0.1f, 0}, true, 0, {0, 1, 0}},
      {"side against the wall's face", wall, {0, 1, 0}, {0, 0, 3}, true, 0.5f, {0, 0, -1}},
      {"side against an upright edge", fin, {0, 1, 0}, {0, 0, 3}, true, 0.5f, {0, 0, -1}},
      // Meets the leaning edge beside the lower cap after 1.5764 of 3, normal tilted by atan(1/6).
      {"side against a leaning edge", rake, {0, 1, 0}, {0, 0, 3}, true, 0.52548f, {0, 0.164399f, -0.986394f}},
      // Corner 0.3 off the cap's path: met at 0.4 above it.
      {"lower cap onto the wall's top corner", wall, {0, 6, 1.7f}, {0, -2, 0}, true, 0.05f, {0, 0.8f, -0.6f}},
      {"grazing the corner only", wall, {0, 6, 1.5f}, {0, -2, 0}, false, 1, {}},
      {"passing beside the fin", fin, {2, 1, 0}, {0, 0, 5}, false, 1, {}},
      // Falling past the floor's edge at z = -5: 0.3 out meets it at 0.4 above, 0.6 out misses.
      {"lower cap onto the floor's edge", floor, {0, 3, -5.3f}, {0, -4, 0}, true, 0.525f, {0, 0.8f, -0.6f}},
      {"falling past the floor's edge", floor, {0, 3, -5.6f}, {0, -4, 0}, false, 1, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CapsuleSweepHit hit;
    bool got = SweepCapsuleTriangle(c.centre, up, 0.5f, 0.5f, c.motion, c.tri, hit);
    ASSERT_EQ(got, c.hit);
    if (!got) continue;
    EXPECT_NEAR(hit.t, c.t, 1e-4f);
    EXPECT_NEAR(hit.normal.dot(c.normal), 1.f, 1e-3f);
  }
}

TEST(CapsuleSweepTest, KeepsTheEarlierHitItWasGiven) {
  const btVector3 floor[3] = {{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}};
  CapsuleSweepHit hit;
  hit.t = 0.1f;
  EXPECT_FALSE(SweepCapsuleTriangle({0, 3, 0}, {0, 1, 0}, 0.5f, 0.5f, {0, -4, 0}, floor, hit));
  EXPECT_FLOAT_EQ(hit.t, 0.1f);
}

}  // namespace
}  // namespace hr
