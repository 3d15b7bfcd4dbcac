/*
 * Drives the racer through its airborne states and checks how it leaves the ground and comes back
 * to it. Volumes are handed straight to the racer's contact handler, and single fixed steps then
 * move time on, so a count of steps stands for an exact time at 0.02 s a step. A flight along
 * guide points sets getJump and inJump, an arc from a pad sets inJump, and a flip sets inFlip
 * while inJump stays false. A Road or Mount contact is the landing, and the checks after it cover
 * what is put back: speed, gravity, camera anchor and the next waypoint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "game/track/Accelerate.h"
#include "game/track/Jump.h"
#include "tests/game/player/RacerFixture.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

struct PlayerAirborne : RacerFixture {
  // A jump track whose guide points sit at the given offsets from the racer, facing +Z.
  hr::Collider* jumpTrack(std::initializer_list<Vector3> offsets) {
    hr::Collider* v = volume("GetJump");
    for (Vector3 o : offsets) {
      hr::Transform* g = hr::GameObject::Create("Guide")->transform();
      g->SetParent(v->transform(), false);
      // This is a world position set after parenting, so the volume's far-off place does not shift
      // the guides. The offsets count from where the racer is at the time of the call.
      g->set_position(pos() + o);
    }
    return v;
  }
  hr::Collider* pad(const std::string& tag, int gravity, int fall) {
    hr::Collider* v = volume(tag);
    auto* j = v->gameObject()->AddComponent<Jump>();
    j->jumpGravity = gravity;
    j->jumpFallSpeed = fall;
    return v;
  }
};

TEST_F(PlayerAirborne, GuidePointsBehindAreDroppedOneAStepThenTheRacerFliesStraight) {
  startRace();
  enter(jumpTrack({{0, 2, -5}, {0, 3, -4}, {0, 4, -3}}));
  EXPECT_TRUE(ps->getJump);
  EXPECT_TRUE(ps->inJump);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 40.f);
  // The contact itself drops no guide point, even though all three lie behind; that is left to the
  // steps.
  EXPECT_EQ(ps->JumpTrackTrans().size(), 3u);
  for (size_t left : {2u, 1u, 0u}) {
    steps(1);
    EXPECT_EQ(ps->JumpTrackTrans().size(), left);
  }
  Vector3 before = pos();
  steps(10);
  Vector3 moved = pos() - before;
  EXPECT_NEAR(moved.y, 0.f, 1e-3f);  // no gravity in a flight
  EXPECT_GT(moved.z, 0.f);
  EXPECT_NEAR(ps->desDir.y, 0.f, 1e-4f);
}

TEST_F(PlayerAirborne, ABoostEndsInAFlightOnlyOnceFourGuidePointsOrFewerAreLeft) {
  startRace();
  hr::Collider* v = volume("Accelerate");
  auto* a = v->gameObject()->AddComponent<Accelerate>();
  a->accSpeed = 70.f;
  a->accTime = 10.f;
  enter(v);
  enter(jumpTrack({{0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 50}, {0, 0, 60}}));
  steps(2);
  EXPECT_TRUE(ps->inAccelerate);
  EXPECT_GT(ps->accelerateTimer, 9.f);
  EXPECT_EQ(ps->JumpTrackTrans().size(), 5u);
  // Drop one guide point by moving the racer past it.
  racer->GetComponent<hr::CharacterController>()->set_enabled(false);
  // The two steps above have already brought the racer nearer than 20 to the first guide, so this
  // move puts it past that guide and the next step leaves four.
  racer->transform()->set_position(pos() + Vector3(0, 0, 20));
  steps(1);
  // The boost had more than nine seconds left, so -1 shows it was cut short and did not run out.
  // The flag is checked one step later.
  EXPECT_FLOAT_EQ(ps->accelerateTimer, -1.f);
  steps(1);
  EXPECT_FALSE(ps->inAccelerate);
}

TEST_F(PlayerAirborne, FlightSpeedStartsAtFortyAndRisesBySlowingSteps) {
  startRace();
  enter(jumpTrack({{0, 0, 200}}));
  ps->SetDir({1, 0});
  steps(1);
  // 5 / max(accTimer, 0.5) per second, accTimer running down twice as fast in the air.
  EXPECT_NEAR(ps->moveSpeed, 40.f + kDt * 5.f / (2.f - kDt), 1e-4f);
  EXPECT_NEAR(Vector3::Dot(ps->desDir, racer->transform()->right()), 40.f, 1e-3f);
  // By the rate above, the timer falls from 2 to 0.5 in 1.5 s for a gain of about 7, then 10 a
  // second adds the other 13 in about 1.3 s. The 4 s run here therefore reaches the limit of 60
  // with time to spare.
  steps(200);
  EXPECT_LE(ps->moveSpeed, ps->maxMoveSpeed);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 60.f);
}

TEST_F(PlayerAirborne, LandingFromAJumpTrackTargetsTheWaypointAfterTheFirstAhead) {
  hr::LogCapture log;
  startRace();
  enter(jumpTrack({{0, 0, 50}}));
  racer->transform()->set_position({0, 1, 21});  // waypoint 4 (z = 20) is behind, 5 (z = 24) ahead
  // The speed, camera speed and anchor get values unlike those of a landing, so that the resets
  // below can be seen.
  ps->moveSpeed = 55.f;
  cam->cameraFollowSpeed = 80.f;
  idlePos->set_localPosition({3, 3, 3});
  enter(volume("Road"));
  EXPECT_FALSE(ps->getJump);
  EXPECT_FALSE(ps->inJump);
  EXPECT_EQ(ps->curWayIndex, 6);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 30.f);
  EXPECT_FLOAT_EQ(cam->cameraFollowSpeed, 60.f);
  EXPECT_FLOAT_EQ(ps->AccTimer(), 2.f);
  EXPECT_EQ(idlePos->localPosition(), idleStandard->localPosition());
  EXPECT_TRUE(ps->JumpTrackTrans().empty());
  // The log holds the index of the waypoint that was found, 5, while the target is the one after
  // it, 6.
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "找到的Index: 5"));
}

TEST_F(PlayerAirborne, LandingWithNoWaypointAheadKeepsSearchingWithTheLastVelocity) {
  startRace();
  enter(jumpTrack({{0, 0, 50}}));
  steps(3);
  racer->transform()->set_position({0, 1, 1000});  // past the whole track
  Vector3 velocity = ps->desDir;
  enter(volume("Mount"));
  EXPECT_TRUE(ps->getJump);
  EXPECT_FALSE(ps->inJump);
  float speed = ps->moveSpeed;
  steps(5);
  EXPECT_EQ(ps->desDir, velocity);
  EXPECT_NE(ps->moveSpeed, speed);  // the speed still changes, the velocity does not
  // A later landing with a waypoint ahead ends the search.
  racer->transform()->set_position({0, 1, 2});
  enter(volume("Road"));
  EXPECT_FALSE(ps->getJump);
  // From z = 2 the first waypoint ahead is index 0 at z = 4, so the target becomes 1.
  EXPECT_EQ(ps->curWayIndex, 1);
}

TEST_F(PlayerAirborne, AnArcRisesForPointEightSecondsAndFallsAtMostThirty) {
  hr::LogCapture log;
  startRace();
  body->set_localEulerAngles({0, 0, 0});
  enter(pad("Jump", -40, 50));
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "Jump"));
  EXPECT_TRUE(ps->inJump);
  EXPECT_FLOAT_EQ(ps->tempJumpGravity, -40.f);
  EXPECT_EQ(ps->JumpFallSpeed(), 50);
  // A pitch of -20 degrees reads back as 340. It is already there on contact, before any step.
  EXPECT_NEAR(body->localEulerAngles().x, 340.f, 1e-2f);
  float y = pos().y;
  steps(39);
  EXPECT_GT(pos().y, y + 10.f);
  EXPECT_LT(ps->tempJumpGravity, 0.f);
  steps(2);
  EXPECT_GT(ps->tempJumpGravity, 0.f);  // falling from 0.8 s
  // This makes 69 steps, or 1.38 s. A gain of 50 a second from 0.8 s gives about 29 here, and two
  // steps later it would give 31, which the limit holds at 30.
  steps(28);
  EXPECT_LT(ps->tempJumpGravity, 30.f);
  steps(2);
  EXPECT_FLOAT_EQ(ps->tempJumpGravity, 30.f);  // the limit at 1.4 s
  steps(20);
  EXPECT_FLOAT_EQ(ps->tempJumpGravity, 30.f);
  enter(volume("Road"));
  EXPECT_FALSE(ps->inJump);
  // Landing puts the pad's own gravity back in place of the 30 reached in the fall.
  EXPECT_FLOAT_EQ(ps->tempJumpGravity, -40.f);
  EXPECT_EQ(hr::Haptics::count(hr::HapticType::MediumImpact), 1);
}

TEST_F(PlayerAirborne, AFlipRollsTheBodyAndLandingSetsItUpright) {
  hr::LogCapture log;
  startRace();
  enter(pad("Flip", -30, 60));
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "Flip"));
  EXPECT_TRUE(ps->inFlip);
  EXPECT_FALSE(ps->inJump);
  steps(10);  // 80 degrees of roll
  Vector3 e = body->localEulerAngles();
  EXPECT_NEAR(e.z, 80.f, 0.5f);
  EXPECT_GT(Vector3::Distance(idlePos->localPosition(), idleStandard->localPosition()), 0.5f);
  ps->SetDir({-1, 0});
  steps(1);
  EXPECT_LT(Vector3::Dot(ps->desDir, racer->transform()->right()), -0.5f);  // sideways as on the ground
  enter(volume("Mount"));
  EXPECT_FALSE(ps->inFlip);
  EXPECT_EQ(body->localRotation(), Quaternion::identity());
  EXPECT_EQ(idlePos->localPosition(), idleStandard->localPosition());
  EXPECT_FLOAT_EQ(ps->tempJumpGravity, -30.f);
}

TEST_F(PlayerAirborne, AfterTheFinishRoadContactsLandNothing) {
  startRace();
  enter(volume("Finish"));
  enter(pad("Jump", -40, 50));
  // The pad still starts an arc after the finish, but this contact no longer ends it.
  enter(volume("Road"));
  EXPECT_TRUE(ps->inJump);
}

}  // namespace
