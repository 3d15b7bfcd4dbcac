#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "game/track/Car.h"
#include "tests/game/player/RacerFixture.h"
#include "tests/support/VectorExpect.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

// The racer's fixture (a flat road, waypoints every 4 units toward +Z, the racer waiting at
// the origin facing +Z) with traffic cars on it.
struct CarTest : RacerFixture {
  Car* car(Vector3 at, Quaternion rot, int wayIndex) {
    hr::GameObject* go = hr::GameObject::Create("Car");
    go->transform()->SetPositionAndRotation(at, rot);
    auto* cc = go->AddComponent<hr::CharacterController>();
    cc->set_radius(0.5f);
    cc->set_height(2.f);
    Car* c = go->AddComponent<Car>();
    c->cc = cc;
    c->body = child(go->transform(), "Body", {});
    c->rayPoint = child(go->transform(), "RayPoint", {0, 0.5f, 0});
    c->curWayIndex = wayIndex;
    c->startMove = true;
    return c;
  }
};

TEST_F(CarTest, DrivesTheWaypointsBackwardsLevelAndFacingAgainstTheRaceUpToItsTopSpeed) {
  // Pitched, turned well off the road's line and with its body tilted: all of it settles.
  Car* c = car({3, 1.05f, 62}, Quaternion::Euler(10, 140, 0), 14);
  c->body->set_localRotation(Quaternion::Euler(0, 0, 25));
  c->moveSpeed = 0.f;
  c->maxMoveSpeed = 12.f;
  steps(25);
  EXPECT_NEAR(c->moveSpeed, 5.f, 1e-3f);
  steps(75);
  EXPECT_FLOAT_EQ(c->moveSpeed, 12.f);
  expectNear(c->transform()->forward(), {0, 0, -1}, 0.02f);
  expectNear(c->body->up(), {0, 1, 0}, 0.02f);
  expectNear(c->desDir, c->transform()->forward() * 12.f);
  // It heads for the next waypoint down the list, the one still in front of it.
  const Vector3 p = c->transform()->position();
  EXPECT_LT(p.z, 50.f);
  ASSERT_GE(c->curWayIndex, 0);
  hr::Transform* w = WaypointScript::S()->points[static_cast<size_t>(c->curWayIndex)];
  float ahead = Vector3::Dot(c->transform()->forward(), w->position() - p);
  EXPECT_GT(ahead, 1.f);
  EXPECT_LE(ahead, 5.f);
}

TEST_F(CarTest, WithoutAWaypointInRangeItDrivesStraightAtItsOwnSpeed) {
  // Below 0, one past the last child of the waypoint parent, and far beyond.
  for (int index : {-1, 100, 250}) {
    SCOPED_TRACE(index);
    const Quaternion rot = Quaternion::Euler(0, 150, 0);
    Car* c = car({-20.f + 0.4f * static_cast<float>(index), 1.05f, 120}, rot, index);
    const Vector3 from = c->transform()->position();
    steps(50);  // the defaults: 3 units per second from the first step
    EXPECT_EQ(c->curWayIndex, index);
    EXPECT_EQ(c->transform()->rotation(), rot);
    expectNear(c->transform()->position() - from, c->transform()->forward() * 3.f, 1e-3f);
  }
}

TEST_F(CarTest, PastWaypointZeroItStopsSteering) {
  Car* c = car({0, 1.05f, 10}, Quaternion::Euler(0, 180, 0), 1);
  c->moveSpeed = c->maxMoveSpeed = 10.f;
  steps(50);  // by waypoints 1 (z 8) and 0 (z 4)
  EXPECT_EQ(c->curWayIndex, -1);
  const Quaternion turned = Quaternion::Euler(0, 200, 0);
  c->transform()->set_rotation(turned);
  steps(20);
  EXPECT_EQ(c->transform()->rotation(), turned);
}

TEST_F(CarTest, IsRemovedAfterThreeSecondsInAllBehindThePlayer) {
  Car* parked = car({4, 1.05f, -10}, Quaternion::Euler(0, 180, 0), 5);
  parked->startMove = false;
  hr::Ref<Car> ref(parked);
  run(1.f);
  EXPECT_NEAR(parked->DieTimer(), 2.f, 0.03f);
  parked->transform()->set_position({4, 1.05f, 10});  // ahead: the countdown waits
  run(2.f);
  EXPECT_NEAR(parked->DieTimer(), 2.f, 0.03f);
  parked->transform()->set_position({4, 1.05f, -10});
  run(1.9f);
  ASSERT_TRUE(ref);
  EXPECT_EQ(parked->transform()->position(), Vector3(4, 1.05f, -10));  // parked: never moves
  run(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
