/*
 * Checks how the racer moves from step to step: speed, sideways steering, following the waypoints,
 * and the camera and blur effects that depend on speed. Most tests start the race, write the state
 * they need straight into the racer, advance a known number of 0.02 s steps and compare with a
 * value worked out by hand. Because each step also changes the speed and the heading, state has to
 * be set just before the steps that use it. The waypoint tests move the fixture's own points to
 * shape the track.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "framework/events/EventSystem.h"
#include "game/track/Accelerate.h"
#include "tests/game/player/RacerFixture.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

using PlayerMovement = RacerFixture;

TEST_F(PlayerMovement, BeforeTheTapTheRacerWaitsWhileTheCameraOrbitsIt) {
  frameOnly();
  Vector3 start = pos();
  Vector3 rigStart = rig->position();
  steps(50);
  EXPECT_EQ(pos(), start);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 10.f);
  EXPECT_GT((rig->position() - rigStart).magnitude(), 0.5f);
  // The rig has moved but its distance from the racer is unchanged, which makes the movement an
  // orbit and not a drift.
  EXPECT_NEAR((rig->position() - pos()).magnitude(), (rigStart - pos()).magnitude(), 1e-2f);
}

TEST_F(PlayerMovement, StartMoveHandsOverToTheRaceAndOpensTheWeatherHalfASecondLater) {
  hr::GameObject* weather[3] = {hr::GameObject::Create("W0"), hr::GameObject::Create("W1"),
                                hr::GameObject::Create("W2")};
  for (auto* w : weather) {
    w->SetActive(false);
    cam->weatherFx.push_back(w);
  }
  bool started = false;
  struct Listener {
    bool* flag;
    void OnEvent(int, const Korvane::Game::EventParams&) { *flag = true; }
  } listener{&started};
  // Registered before startRace because the event is sent during that call; a later listener would
  // miss it.
  Korvane::Game::EventSystem::S()->Register(Korvane::Game::EventID::OnGameStart,
                                            Korvane::Game::OnEvent(&listener, &Listener::OnEvent));
  startRace();
  Korvane::Game::EventSystem::S()->UnRegister(Korvane::Game::EventID::OnGameStart,
                                              Korvane::Game::OnEvent(&listener, &Listener::OnEvent));
  EXPECT_TRUE(started);
  EXPECT_TRUE(ps->startMove);
  EXPECT_TRUE(spawner->canSpawn);
  EXPECT_TRUE(cam->startFollow);
  EXPECT_EQ(rig->position(), idlePos->position());
  EXPECT_NE(cam->shake, nullptr);
  // The two waits put the checks at 0.44 s and 0.54 s, on either side of the half second.
  run(0.44f);
  EXPECT_FALSE(weather[1]->activeSelf());
  run(0.1f);
  EXPECT_TRUE(weather[1]->activeSelf());
  EXPECT_TRUE(weather[2]->activeSelf());
}

// Speed over one second of steps, from a start speed, by state.
struct SpeedCase {
  const char* name;
  float start;
  bool held;
  float expected;
};

// With the finger down the speed gains 20 a second up to 60; with it up it loses 10 a second down
// to 10. So 55 would reach 75 and is held at 60, and 14 would drop to 4 and is held at 10.
TEST_F(PlayerMovement, GroundSpeedRisesWithTheFingerAndFallsToTenWithout) {
  const SpeedCase cases[] = {
      {"held from 10", 10.f, true, 30.f},
      {"held near the ceiling", 55.f, true, 60.f},
      {"up from 30", 30.f, false, 20.f},
      {"up near the floor", 14.f, false, 10.f},
  };
  startRace();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ps->moveSpeed = c.start;
    pointer(c.held ? hr::PointerEvent::Down : hr::PointerEvent::Up, {10, 10});
    steps(50);
    EXPECT_NEAR(ps->moveSpeed, c.expected, 1e-3f);
  }
}

TEST_F(PlayerMovement, TheEndOfABoostCapsTheSpeedAtFortyInTheSameStep) {
  startRace();
  Accelerate* pad = nullptr;
  hr::Collider* v = volume("Accelerate");
  pad = v->gameObject()->AddComponent<Accelerate>();
  // A boost of no length is over at the first step. That step must lower the ceiling to 40 before
  // it limits the speed, otherwise the racer would still show 70 afterwards.
  pad->accTime = 0.f;
  pad->accSpeed = 70.f;
  enter(v);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 70.f);
  EXPECT_TRUE(ps->inAccelerate);
  steps(1);
  EXPECT_FALSE(ps->inAccelerate);
  EXPECT_FLOAT_EQ(ps->maxMoveSpeed, 40.f);
  EXPECT_FLOAT_EQ(ps->moveSpeed, 40.f);
  EXPECT_FLOAT_EQ(ps->accelerateTimer, 0.f);
  EXPECT_FALSE(anim->GetBool("Accelerate"));
}

TEST_F(PlayerMovement, SidewaysFactorIsOneAtTheMinimumSpeedAndFiveAndAHalfInACarZone) {
  startRace();
  ps->SetDir({1, 0});
  steps(1);
  EXPECT_FLOAT_EQ(ps->lrSpeed, 1.f);
  EXPECT_NEAR(ps->desDir.x, 1.f, 0.05f);  // drifting right at one unit per second

  ps->moveSpeed = 50.f;
  steps(1);
  EXPECT_GT(ps->lrSpeed, 10.f);
  enter(volume("Car"));
  steps(1);
  // The car zone replaces the factor derived from speed with a fixed one, although the racer is
  // still going at nearly 50.
  EXPECT_FLOAT_EQ(ps->lrSpeed, 5.5f);
}

// What counts is the signed distance along the track: a point 3 units behind is passed, while one
// 100 ahead is not. At 1 unit ahead the point also lies 1 unit lower, about 1.41 away in a
// straight line, yet it is passed, so height does not count.
TEST_F(PlayerMovement, WaypointsArePassedWithinOneUnitAndIgnoredAtAHundred) {
  startRace();
  auto& pts = WaypointScript::S()->points;
  struct Case {
    float ahead;
    int expectedIndex;
  };
  for (Case c : {Case{1.f, 1}, Case{1.2f, 0}, Case{-3.f, 1}, Case{100.f, 0}}) {
    SCOPED_TRACE(c.ahead);
    ps->curWayIndex = 0;
    placeWaypoint(pts[0], pos() + Vector3(0, -1, c.ahead), {0, 0, 1});
    // Freeze the racer so the distance is exactly the case's one.
    ps->moveSpeed = 10.f;
    ps->gravity = 0.f;
    racer->GetComponent<hr::CharacterController>()->set_enabled(false);
    steps(1);
    EXPECT_EQ(ps->curWayIndex, c.expectedIndex);
  }
}

TEST_F(PlayerMovement, PastTheLastWaypointTheRacerKeepsItsHeading) {
  startRace();
  racer->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
  // One past the last valid index, the value the racer holds when no waypoint is left. The step
  // must not look up a point with it.
  ps->curWayIndex = waypoints->childCount();
  steps(20);
  EXPECT_EQ(racer->transform()->rotation(), Quaternion::Euler(0, 30, 0));
}

// The target is the heading error divided by 6 degrees, with its sign reversed and limited to 1
// either way: 3 degrees gives -0.5 and 10 gives -1. Each step closes 4 * 0.02 = 8% of the gap, so
// from 0 towards -1 the value becomes -0.08.
TEST_F(PlayerMovement, HandsOffTheTurnValueIsFullFromSixDegreesOfHeadingError) {
  struct Case {
    float yaw;
    float k;
  };
  startRace();
  // Waypoint right axis along +Z: a racer turned right needs a left turn (negative value).
  for (Case c : {Case{10.f, -1.f}, Case{-6.5f, 1.f}, Case{3.f, -0.5f}, Case{-1.5f, 0.25f}}) {
    SCOPED_TRACE(c.yaw);
    racer->transform()->set_rotation(Quaternion::Euler(0, c.yaw, 0));
    // The value carries over from one case to the next, so the expectation starts from what it was
    // just before the step.
    float before = ps->CurTrunValue();
    steps(1);
    EXPECT_NEAR(ps->CurTrunValue(), before + (c.k - before) * 4.f * kDt, 2e-3f);
    EXPECT_NEAR(anim->GetFloat("Turn"), ps->CurTrunValue(), 1e-6f);
  }
}

TEST_F(PlayerMovement, ARacerHeadingExactlyAlongTheWaypointIsNotTurned) {
  startRace();
  Quaternion before = racer->transform()->rotation();
  // The tilt acts as a marker: if it survives the step, the ground alignment was skipped together
  // with the turn.
  body->set_localRotation(Quaternion::Euler(0, 0, 10));  // would be levelled by the ground alignment
  steps(1);
  EXPECT_EQ(racer->transform()->rotation(), before);
  EXPECT_EQ(body->localRotation(), Quaternion::Euler(0, 0, 10));
  EXPECT_FLOAT_EQ(ps->CurTrunValue(), 0.f);
}

TEST_F(PlayerMovement, HandsOffTheRacerFollowsABendOfTheTrack) {
  // After ten straight waypoints the track turns right by 5 degrees a waypoint, to +X.
  auto& pts = WaypointScript::S()->points;
  // The bend continues from the tenth waypoint, at z = 40, with 4 units between points. The
  // heading reaches its limit of 90 degrees at index 27.
  Vector3 p(0, 0, 40), along(0, 0, 1);
  for (size_t i = 10; i < pts.size(); ++i) {
    float heading = std::min(static_cast<float>(i - 9) * 5.f, 90.f);
    along = Quaternion::Euler(0, heading, 0) * Vector3(0, 0, 1);
    p += along * 4.f;
    placeWaypoint(pts[i], p, along);
  }
  startRace();  // finger up: at the minimum speed the heading lags the bend by little
  float worst = 0.f;
  // 700 steps are 14 s, or about 140 units at the minimum speed of 10. That is some 35 waypoints,
  // enough to clear the bend and pass index 30.
  for (int s = 0; s < 700; ++s) {
    steps(1);
    float nearest = 1e9f;
    for (auto& w : pts) nearest = std::min(nearest, Vector3::Distance(w->position(), pos() - Vector3(0, 1, 0)));
    if (s > 20) worst = std::max(worst, nearest);  // from the first waypoint on
  }
  EXPECT_GT(ps->curWayIndex, 30);
  EXPECT_GT(Vector3::Dot(racer->transform()->forward(), Vector3(1, 0, 0)), 0.95f);
  EXPECT_LT(worst, 3.f);
}

TEST_F(PlayerMovement, RunOutSteeringMovesTheCameraAnchorButNotTheBody) {
  startRace();
  ps->moveSpeed = 45.f;
  enter(volume("ScoreBoard"));
  ps->SetDir({1, 0});
  body->set_localRotation(Quaternion::identity());
  steps(1);
  EXPECT_LE(ps->moveSpeed, 30.f);
  // The run-out starts with a sideways factor of 20 that falls by 2 a second, so one step leaves
  // 19.96.
  EXPECT_NEAR(ps->lrSpeed, 20.f - 2.f * kDt, 1e-4f);
  EXPECT_GT(ps->desDir.x, 15.f);
  EXPECT_NEAR(body->localEulerAngles().y, 0.f, 1e-3f);
  EXPECT_GT(idlePos->localPosition().x, idleStandard->localPosition().x);
}

TEST_F(PlayerMovement, BoostWidensTheViewAndHoldsTheBlurUntilItEnds) {
  startRace();
  hr::Collider* v = volume("Accelerate");
  auto* pad = v->gameObject()->AddComponent<Accelerate>();
  pad->accTime = 1.f;
  pad->accSpeed = 70.f;
  enter(v);
  EXPECT_FLOAT_EQ(blur->blurScale, 0.007f);
  steps(10);
  EXPECT_FLOAT_EQ(blur->blurScale, 0.007f);
  EXPECT_GT(camera->fieldOfView, 90.f);
  steps(60);
  EXPECT_FALSE(ps->inAccelerate);
  // After the boost the blur follows the speed again. The speed is capped at 40 when the boost
  // ends and falls to about 36 by this point, which gives (36 - 10) * 0.0035 / 30, about 0.003.
  // That is far enough from the boost's 0.007 for the tolerance to tell them apart.
  EXPECT_NEAR(blur->blurScale, (ps->moveSpeed - 10.f) * 0.0035f / 30.f, 1e-3f);
}

}  // namespace
