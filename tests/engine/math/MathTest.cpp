#include <gtest/gtest.h>

#include "support/VectorExpect.h"

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

using namespace hr;

namespace {

struct EulerCase {
  Vector3 euler;
  Vector3 in;
  Vector3 out;
};

}  // namespace

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Hand-worked: yaw 90 turns forward to right; pitch 90 turns forward to down;
  // roll 90 turns right to up. Combined cases pin the order.
  const EulerCase cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      // Z first (right -> up), then X 90 (up -> forward), then Y 90 (forward -> right).
      {{90, 90, 90}, Vector3::right(), Vector3::right()},
      // X 90 (forward -> down), then Y 90 leaves down alone.
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      // Z 90 then Y 90: right -> up -> up.
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    expectNear(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 120, 15}, {0, 0, 0}};
  for (auto e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.eulerAngles();
    EXPECT_TRUE(Quaternion::Euler(back) == q) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
  expectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(Quaternion, LookRotationMatchesHandWorkedBases) {
  Quaternion q = Quaternion::LookRotation(Vector3::right(), Vector3::up());
  expectNear(q * Vector3::forward(), Vector3::right());
  expectNear(q * Vector3::up(), Vector3::up());
  expectNear(q * Vector3::right(), Vector3::back());

  // Up not perpendicular to forward: up is made as close as possible.
  Vector3 f = Vector3(0, -1, 1).normalized();
  Quaternion r = Quaternion::LookRotation(f, Vector3::up());
  expectNear(r * Vector3::forward(), f);
  expectNear(r * Vector3::up(), Vector3(0, 1, 1).normalized());
  expectNear(r * Vector3::right(), Vector3::right());

  // Forward parallel to up still gives a rotation that looks along forward.
  expectNear(Quaternion::LookRotation(Vector3::up(), Vector3::up()) * Vector3::forward(), Vector3::up());
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Lerp, ClampsT) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 2), 4);
  EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
  expectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
  expectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -0.5f), {0, 0, 0});
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Quaternion::Lerp(a, b, 7) == b);
  EXPECT_TRUE(Quaternion::Lerp(a, b, -3) == a);
  EXPECT_TRUE(Quaternion::Slerp(a, b, 2) == b);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.f, 1e-2f);
}

TEST(Vector3, AnglesAndCross) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), -Vector3::forward()), 180.f, 1e-3f);
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.f, 1e-4f);
  // Left-handed: up x forward = right.
  expectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

TEST(Vector3, SlerpTurnsTheDirectionAndMovesTheLength) {
  // A quarter turn from length 2 to length 4: halfway is 45 degrees round at length 3.
  Vector3 half = Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
  EXPECT_NEAR(half.magnitude(), 3.f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(half, Vector3::right()), 45.f, 1e-3f);
  expectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 3.f), {0, 0, 4});
  expectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, -1.f), {2, 0, 0});
  // The corner cases have no plane to turn in; none may give NaN.
  struct Case {
    const char* name;
    Vector3 a, b, expected;
  };
  const Case cases[] = {
      {"from zero", {0, 0, 0}, {0, 4, 0}, {0, 2, 0}},
      {"to zero", {0, 4, 0}, {0, 0, 0}, {0, 2, 0}},
      {"both zero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"same direction", {0, 2, 0}, {0, 4, 0}, {0, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(Vector3::Slerp(c.a, c.b, 0.5f), c.expected, 1e-5f);
  }
  for (Vector3 a : {Vector3(3, 0, 0), Vector3(0, 3, 0), Vector3(1, 2, -2)}) {
    Vector3 m = Vector3::Slerp(a, -a, 0.5f);
    EXPECT_NEAR(m.magnitude(), 3.f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(m, a), 90.f, 1e-2f);
  }
}

TEST(Matrix4x4, TrsInverseAndPerspectiveDepth) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  expectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  expectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1});
  Matrix4x4 p = Matrix4x4::Perspective(60, 1, 1, 100);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.f, 1e-4f);
}
