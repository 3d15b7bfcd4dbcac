/*
 * Places a camera rig, a racer and anchor transforms in an engine and checks how CameraCtl moves
 * the rig in each mode. SetReady, SetIdle, SetScore and SetDie choose the mode, and each call of
 * UpdateFollowCameraPos2 then advances it by one fixed step. Most tests call that step directly,
 * so they set the engine's time values by hand and can predict the movement exactly. The weather
 * tests run real frames instead, because part of the switching happens in delayed calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/camera/CameraCtl.h"

using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;

namespace {

// A racer, the camera rig with its camera, and the anchors the racer would set up.
struct CameraFixture : ::testing::Test {
  // Declared first because the initialisers below create objects and need the engine to exist
  // already.
  hr::Engine engine;
  GameObject* racer = GameObject::Create("Racer");
  GameObject* rig = GameObject::Create("Rig");
  GameObject* cam = GameObject::Create("Camera");
  CameraCtl* ctl = nullptr;
  hr::Transform* anchor = GameObject::Create("idlePos")->transform();
  GameObject* weather[3] = {GameObject::Create("W0"), GameObject::Create("W1"), GameObject::Create("W2")};

  CameraFixture() {
    cam->transform()->SetParent(rig->transform(), false);
    ctl = cam->AddComponent<CameraCtl>();
    ctl->targetFollow = racer->transform();
    ctl->idlePos = anchor;
    for (GameObject* w : weather) ctl->weatherFx.push_back(w);
    engine.time().fixedDeltaTime = 1.f / 60.f;
  }
  hr::Transform* rigT() { return rig->transform(); }
  // Calls the follow step directly, without running engine frames, so game time does not advance
  // and delayed calls stay pending.
  void steps(int n) {
    for (int i = 0; i < n; ++i) ctl->UpdateFollowCameraPos2();
  }
  // Frames of game time, so the delayed weather calls come due.
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) engine.frame(0.05);
  }
  bool shown(int i) { return weather[i]->activeSelf(); }
};

TEST_F(CameraFixture, RecordsItsParentAsTheRig) { EXPECT_EQ(ctl->cameraFollow.get(), rigT()); }

TEST_F(CameraFixture, BeforeTheTapTheRigOrbitsTheRacerAboutItsUpAxis) {
  // A racer tilted on a banked road: the orbit axis is its own up, not the world's.
  racer->transform()->SetPositionAndRotation({3, 2, 1}, Quaternion::Euler(0, 30, 15));
  hr::Transform* ready = GameObject::Create("readyPos")->transform();
  ready->SetPositionAndRotation({3, 4, 9}, Quaternion::Euler(10, 180, 0));
  ctl->readyPos = ready;
  ctl->SetReady();
  EXPECT_EQ(rigT()->position(), ready->position());

  Vector3 before = rigT()->position() - racer->transform()->position();
  steps(60);  // one second of steps: 40 degrees
  Vector3 after = rigT()->position() - racer->transform()->position();
  Vector3 axis = racer->transform()->up();
  // An unchanged distance and an unchanged component along the axis show that the motion is a pure
  // rotation about the racer's up. The angle is then measured in the plane across that axis, where
  // 60 steps of 1/60 s at 40 degrees per second give 40 degrees.
  EXPECT_NEAR(after.magnitude(), before.magnitude(), 1e-3f);
  EXPECT_NEAR(Vector3::Dot(after, axis), Vector3::Dot(before, axis), 1e-3f);
  Vector3 b = Vector3::ProjectOnPlane(before, axis), a = Vector3::ProjectOnPlane(after, axis);
  EXPECT_NEAR(Vector3::Angle(b, a), 40.f, 0.05f);
  EXPECT_FALSE(ctl->isStart);
}

// The fraction of the way covered in one step is speed * step length, capped at 1. 60 / 60 gives
// 1, 90 / 50 = 1.8 is cut to 1, and 30 / 60 = 0.5 lands on (0, 2, -4). Without the cap the rig
// would overshoot the anchor.
TEST_F(CameraFixture, FollowRateOfOneStepOrMoreLandsExactlyOnTheAnchor) {
  struct Case {
    float speed, dt, expectedFraction;
  };
  const Case cases[] = {{60, 1.f / 60.f, 1.f}, {90, 1.f / 50.f, 1.f}, {30, 1.f / 60.f, 0.5f}};
  for (const Case& c : cases) {
    engine.time().fixedDeltaTime = c.dt;
    rigT()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    anchor->SetPositionAndRotation({0, 4, -8}, Quaternion::Euler(10, 0, 0));
    ctl->SetIdle();
    ctl->cameraFollowSpeed = c.speed;
    steps(1);
    EXPECT_EQ(rigT()->position(), Vector3(0, 4, -8) * c.expectedFraction) << "speed " << c.speed;
  }
}

// The anchor is 0.09 away, under the 0.1 limit, so the position is left alone even at a rate that
// would otherwise land on it in one step. The rotation still turns towards the anchor's.
TEST_F(CameraFixture, WithinATenthOfTheAnchorOnlyTheOrientationBlends) {
  anchor->SetPositionAndRotation({0, 0, 0.09f}, Quaternion::Euler(0, 90, 0));
  ctl->SetIdle();
  ctl->cameraFollowSpeed = 60;
  steps(1);
  EXPECT_EQ(rigT()->position(), Vector3::zero());
  EXPECT_GT(rigT()->forward().x, 0.1f);
}

TEST_F(CameraFixture, ARolledAnchorGivesARigWithoutRoll) {
  anchor->SetPositionAndRotation({0, 3, -6}, Quaternion::Euler(15, 20, 35));
  ctl->SetIdle();
  ctl->cameraFollowSpeed = 60;
  steps(30);
  // A level right vector means no roll, although the anchor is rolled by 35 degrees; the viewing
  // direction must still match the anchor's.
  EXPECT_NEAR(rigT()->right().y, 0.f, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(rigT()->forward(), anchor->forward()), 0.f, 0.5f);
}

TEST_F(CameraFixture, SlowMotionClosesOnTheAnchorAsFastInRealTime) {
  auto remainingAfterOneRealSecond = [&](float timeScale) {
    engine.time().timeScale = timeScale;
    rigT()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    anchor->set_position({0, 0, 100});
    ctl->SetIdle();
    ctl->cameraFollowSpeed = 1;
    // At time scale k the steps of one real second are k / step long in number.
    int n = static_cast<int>(std::lround(timeScale / engine.time().fixedDeltaTime));
    // One real second is 60 steps at normal speed but only 39 at a scale of 0.65. At an
    // uncorrected 1/60 per step, 39 steps would leave about 52 of the 100 units instead of about
    // 36, so each slow step has to cover more. Rounding keeps a float result just under 39 from
    // being cut to 38.
    steps(n);
    return 100.f - rigT()->position().z;
  };
  float normal = remainingAfterOneRealSecond(1.f);
  float slow = remainingAfterOneRealSecond(0.65f);
  EXPECT_NEAR(slow, normal, 1.0f);
}

TEST_F(CameraFixture, WithNoAnchorTheFollowingStepDoesNothing) {
  ctl->idlePos = nullptr;
  ctl->SetIdle();
  rigT()->set_position({1, 2, 3});
  steps(5);
  EXPECT_EQ(rigT()->position(), Vector3(1, 2, 3));
}

// At this speed the rig reaches the anchor in one step, so the sky has to take the rig's new
// position within that same step, not the one it had before.
TEST_F(CameraFixture, FollowingCarriesTheSkyAlong) {
  hr::Transform* sky = GameObject::Create("Sky")->transform();
  ctl->skyboxFollow = sky;
  anchor->set_position({5, 6, 7});
  ctl->SetIdle();
  ctl->cameraFollowSpeed = 60;
  steps(1);
  EXPECT_EQ(sky->position(), Vector3(5, 6, 7));
}

TEST_F(CameraFixture, DeathViewWinsOverTheScoreRunOut) {
  hr::Transform* score = GameObject::Create("scorePos")->transform();
  hr::Transform* die = GameObject::Create("diePos")->transform();
  score->set_position({0, 3, -8});
  die->set_position({10, 0, 0});
  ctl->scorePos = score;
  ctl->diePos = die;
  ctl->SetIdle();
  ctl->SetScore();
  steps(3);
  // The run-out attaches the rig to the pivot, so the death view has to take over from a rig that
  // is already parented there.
  EXPECT_EQ(rigT()->parent(), score);

  ctl->SetDie();
  engine.time().deltaTime = 1.f;  // a frame of a second or more lands on the death point
  Vector3 scoreBefore = score->position();
  steps(1);
  EXPECT_EQ(score->position(), scoreBefore);  // the run-out pivot no longer turns
  // The death view sits 6 units above the death point and 5 along its right vector, here (15, 6,
  // 0), looking back at the point.
  EXPECT_EQ(rigT()->position(), Vector3(10, 6, 0) + die->right() * 5.f);
  Vector3 toDie = (die->position() - rigT()->position()).normalized();
  EXPECT_NEAR(Vector3::Angle(rigT()->forward(), toDie), 0.f, 0.1f);
}

// Two motions run together: the rig closes in on the pivot until its local offset is zero, while
// the pivot circles the racer at the origin by 40 degrees in 60 steps. Projecting onto the ground
// drops the pivot's height of 3, so only the turn is measured.
TEST_F(CameraFixture, ScoreRunOutSettlesOnThePivotWhichCirclesTheRacer) {
  hr::Transform* score = GameObject::Create("scorePos")->transform();
  score->set_position({0, 3, -8});
  ctl->scorePos = score;
  rigT()->set_position({4, 4, 4});
  ctl->SetScore();
  steps(60);
  EXPECT_NEAR(rigT()->localPosition().magnitude(), 0.f, 1e-3f);
  Vector3 arm = Vector3::ProjectOnPlane(score->position(), Vector3::up());
  EXPECT_NEAR(Vector3::Angle(arm, {0, 0, -8}), 40.f, 0.05f);
}

// Objects 1 and 2 switch at once, while object 0 follows in a delayed call about a second later.
// The opening call at 0 s therefore hides object 0 by 1.1 s, and the closing call at 0.5 s shows
// it again by 1.7 s. The second OpenWeather does not cancel the first one's pending call.
TEST_F(CameraFixture, WeatherOpensAndClosesWithItsOwnDelayedHalf) {
  for (GameObject* w : weather) w->SetActive(true);
  ctl->OpenWeather(true);
  EXPECT_TRUE(shown(1));
  EXPECT_TRUE(shown(2));
  run(0.5f);
  ctl->OpenWeather(false);
  EXPECT_FALSE(shown(1));
  EXPECT_FALSE(shown(2));
  EXPECT_TRUE(shown(0));
  run(0.6f);  // first delayed call due: object 0 hidden
  EXPECT_FALSE(shown(0));
  run(0.6f);  // second one: object 0 shown
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_FALSE(shown(2));
}

// CloseAllWeather hides all three objects immediately but leaves the pending call from
// OpenWeather(false) in place, so object 0 comes back once that call is due.
TEST_F(CameraFixture, CloseAllWeatherBeforeTheDelayedCallStillShowsObjectZero) {
  ctl->OpenWeather(false);
  ctl->CloseAllWeather();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown(i));
  run(1.1f);
  EXPECT_TRUE(shown(0));
  EXPECT_FALSE(shown(1));
}

}  // namespace
