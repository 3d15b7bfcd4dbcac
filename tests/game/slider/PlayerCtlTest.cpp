#include <any>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/slider/PlayerCollider2.h"
#include "tests/game/slider/SliderFixture.h"
#include "tests/support/VectorExpect.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

using PlayerCtlTest = SliderFixture;

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(PlayerCtlTest, SpeedRisesFifteenASecondToTheCap) {
  struct Case {
    float start, maxSpeed;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {5, 5, 50, 5},       // the defaults: at the cap from the start
      {1, 5, 10, 4},       // 0.2 s at 15 a second
      {1, 5, 50, 5},       // then held at the cap
      {0, 20, 50, 15},     // a faster scene: a second of rise
      {30, 20, 1, 20},     // above the cap: back on it at once
  };
  for (const Case& c : cases) {
    pc->speed = c.start;
    pc->maxSpeed = c.maxSpeed;
    frames(c.frames);
    EXPECT_NEAR(pc->speed, c.expected, 1e-4f) << "from " << c.start << " for " << c.frames << " frames";
  }
}

TEST_F(PlayerCtlTest, RootRunsAlongItsForwardAtTheSpeed) {
  frames(50);
  EXPECT_NEAR(root->position().z, 5.f, 1e-3f);
  EXPECT_NEAR(root->position().x, 0.f, 1e-4f);
}

TEST_F(PlayerCtlTest, AWaypointIsPassedWhenTheDirectionToItTurnsAgainstItsRightAxis) {
  // 0.1 short of the first waypoint, then just past it.
  root->set_position({0, 0, 3.9f});
  pc->speed = pc->maxSpeed = 0.f;
  frames(3);
  EXPECT_EQ(pc->curWayIndex, 0);
  root->set_position({0, 0, 4.1f});
  frames(1);
  EXPECT_EQ(pc->curWayIndex, 1);
  // A point beside it, level with it, is not behind (the dot product is 0, not below).
  root->set_position({3, 0, 8});
  frames(1);
  EXPECT_EQ(pc->curWayIndex, 1);
}

TEST_F(PlayerCtlTest, OneFrameAdvancesOneWaypointAtMostAndTheIndexStopsOnTheLast) {
  pc->speed = pc->maxSpeed = 0.f;
  root->set_position({0, 0, 50});  // past 12 waypoints at once
  for (int i = 1; i <= 12; ++i) {
    frames(1);
    EXPECT_EQ(pc->curWayIndex, i);
  }
  frames(5);
  EXPECT_EQ(pc->curWayIndex, 12);
  EXPECT_FALSE(pc->PassedLastWaypoint());

  root->set_position({0, 0, 500});  // far past the end of the list
  frames(kWaypoints + 10);
  EXPECT_EQ(pc->curWayIndex, kWaypoints - 1);
  EXPECT_TRUE(pc->PassedLastWaypoint());
}

TEST_F(PlayerCtlTest, RootStandsUpAndTurnsToTheWaypoint) {
  // Knocked over and turned away: it comes round to travel along the waypoints' right axis
  // with their forward axis as its up.
  root->set_rotation(Quaternion::Euler(30, 60, 40));
  pc->speed = pc->maxSpeed = 0.f;
  frames(100);
  expectNear(root->forward(), Vector3::forward(), 1e-3f);
  expectNear(root->up(), Vector3::up(), 1e-3f);
}

TEST_F(PlayerCtlTest, FullRightInputMovesTheBodyFifteenASecondSideways) {
  pc->speed = pc->maxSpeed = 0.f;
  pc->SetDir({1, 0});
  frames(10);
  EXPECT_NEAR(body->localPosition().x, 3.f, 1e-3f);
  pc->SetDir({-0.5f, 0.5f});
  frames(10);
  EXPECT_NEAR(body->localPosition().x, 1.5f, 1e-3f);
}

TEST_F(PlayerCtlTest, BodySettlesOnTheSurfaceTheProbeFinds) {
  // The floor is tilted about the track: the body comes down onto it and tilts with it.
  floor->set_rotation(Quaternion::Euler(0, 0, 20));
  body->set_localPosition({0, 2, 0});
  pc->speed = pc->maxSpeed = 0.f;
  frames(1);
  // 50 × dt = 1 at 1/50 s: on the hit point at once.
  hr::RaycastHit hit;
  ASSERT_TRUE(hr::Physics::Raycast(ray->position(), -ray->up(), hit, 500.f));
  EXPECT_LT(std::fabs(Vector3::Dot(body->position() - hit.point, hit.normal)), 0.05f);
  frames(200);
  expectNear(body->up(), floor->up(), 1e-3f);
}

TEST_F(PlayerCtlTest, BodyTurnsATenthOfTheWayEachFrameWhateverTheFrameLength) {
  floor->set_rotation(Quaternion::Euler(0, 0, 30));
  pc->speed = pc->maxSpeed = 0.f;
  frames(1);  // a physics step, so the tilted floor is where the probe looks
  for (float dt : {0.005f, 0.05f}) {
    body->set_localRotation(Quaternion::identity());
    body->set_localPosition({});
    frames(1, dt);
    // nlerp by 0.1 of a 30 degree turn is close to 3 degrees.
    EXPECT_NEAR(Vector3::Angle(body->up(), Vector3::up()), 3.f, 0.1f) << "dt " << dt;
  }
}

TEST_F(PlayerCtlTest, ProbeMissLeavesTheBodyAndBlocksOnlyTheOutwardPush) {
  floor->gameObject()->SetActive(false);
  body->set_localPosition({2, 0.5f, 0});
  body->set_localRotation(Quaternion::Euler(0, 0, 10));
  const Quaternion tilt = body->rotation();
  pc->speed = pc->maxSpeed = 0.f;
  pc->SetDir({1, 0});
  frames(10);
  expectNear(body->localPosition(), {2, 0.5f, 0});
  EXPECT_TRUE(body->rotation() == tilt);
  pc->SetDir({-1, 0});  // back toward the track's middle is always allowed
  frames(5);
  expectNear(body->localPosition(), {0.5f, 0.5f, 0});
}

TEST_F(PlayerCtlTest, InTheAirTheBodyDropsToTheRootsHeightAndUprights) {
  pc->inAir = true;
  pc->inRoad = false;
  pc->speed = pc->maxSpeed = 0.f;
  body->set_localPosition({1.5f, 4, 0});
  body->set_localRotation(Quaternion::Euler(0, 0, 40));
  frames(1);
  // 10 × dt = 0.2 of the way down; nothing else moves, and the floor below is not probed.
  expectNear(body->localPosition(), {1.5f, 3.2f, 0});
  frames(100);
  EXPECT_NEAR(body->position().y, 0.f, 1e-3f);
  expectNear(body->up(), root->up(), 1e-3f);
  // No outward push in the air, but the way back.
  pc->SetDir({1, 0});
  frames(5);
  EXPECT_NEAR(body->localPosition().x, 1.5f, 1e-4f);
  pc->SetDir({-1, 0});
  frames(5);
  EXPECT_NEAR(body->localPosition().x, 0.f, 1e-4f);
}

TEST_F(PlayerCtlTest, ForwardAlongTheNormalGivesNoNaN) {
  // Every flattening is zero: the body looks straight down the surface normal and the root
  // straight up its waypoint's forward axis.
  body->set_rotation(Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
  root->set_rotation(Quaternion::LookRotation(Vector3::up(), Vector3::back()));
  pc->inAir = true;
  frames(3);
  pc->inAir = false;
  frames(3);
  for (hr::Transform* t : {root, body}) {
    EXPECT_TRUE(finite(t->position()));
    EXPECT_TRUE(finite(t->forward()));
    EXPECT_TRUE(finite(t->up()));
  }
}

TEST_F(PlayerCtlTest, ContactRowsSetTheFlagsLogAndAskTheCamera) {
  hr::LogCapture log;
  struct Step {
    bool enter;
    const char* tag;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool inRoad, inSlider, inAir, inSuidao;
    const char* pending;  // the camera's pending state afterwards, from "Idle"
  };
  // The camera starts in "Idle", so the road's request for it is ignored and an earlier
  // request of the same frame stays pending.
  const Case cases[] = {
      {"board", {{true, "Slider"}}, false, true, false, false, "SliderR"},
      {"tunnel", {{true, "Suidao"}}, false, false, false, true, "SliderR"},
      {"road", {{true, "Road"}}, true, false, false, false, ""},
      {"off a board", {{true, "Slider"}, {false, "Slider"}}, false, false, true, false, "SliderR"},
      {"out of a tunnel", {{true, "Suidao"}, {false, "Suidao"}}, false, false, true, false, "SliderR"},
      {"down a board onto the road", {{true, "Slider"}, {true, "Road"}, {false, "Slider"}}, true, false, false, false,
       "SliderR"},
      {"road then out of a tunnel", {{true, "Suidao"}, {true, "Road"}, {false, "Suidao"}}, true, false, false, false,
       "SliderR"},
      {"board into a tunnel", {{true, "Slider"}, {true, "Suidao"}}, false, false, false, true, "SliderR"},
      {"tunnel onto a board", {{true, "Suidao"}, {true, "Slider"}}, false, true, false, false, "SliderR"},
      {"landing from the air", {{true, "Slider"}, {false, "Slider"}, {true, "Road"}}, true, false, false, false,
       "SliderR"},
      {"leaving the road", {{false, "Road"}}, true, false, false, false, ""},
      {"an untagged volume", {{true, "Untagged"}, {false, "Untagged"}}, true, false, false, false, ""},
  };
  frames(1);  // "Idle" entered
  for (const Case& c : cases) {
    pc->inRoad = true;
    pc->inSlider = pc->inAir = pc->inSuidao = false;
    cam->fsm.nextName.clear();
    for (const Step& s : c.steps) {
      hr::Collider* v = volume(s.tag);
      if (s.enter) pc->TriggerEnter(*v);
      else pc->TriggerExit(*v);
    }
    EXPECT_EQ(pc->inRoad, c.inRoad) << c.name;
    EXPECT_EQ(pc->inSlider, c.inSlider) << c.name;
    EXPECT_EQ(pc->inAir, c.inAir) << c.name;
    EXPECT_EQ(pc->inSuidao, c.inSuidao) << c.name;
    EXPECT_EQ(cam->fsm.GetCurrState(), "Idle") << c.name;
    EXPECT_EQ(cam->fsm.GetNextState(), c.pending) << c.name;
  }
}

TEST_F(PlayerCtlTest, ContactLogLinesAreErrorsAndOnlyForBoardsAndTunnels) {
  hr::LogCapture log;
  pc->TriggerEnter(*volume("Slider"));
  pc->TriggerExit(*volume("Slider"));
  pc->TriggerEnter(*volume("Suidao"));
  pc->TriggerExit(*volume("Suidao"));
  pc->TriggerEnter(*volume("Road"));
  pc->TriggerExit(*volume("Road"));
  std::vector<std::string> lines;
  for (const hr::LogEntry& e : log.entries()) {
    EXPECT_EQ(e.level, hr::LogLevel::Error) << e.text;
    lines.push_back(e.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"进入侧板", "离开侧板", "进入隧道", "离开隧道"}));
}

TEST_F(PlayerCtlTest, CameraStateChangesAtTheStepAfterTheFrame) {
  hr::LogCapture log;
  frames(1);  // SetIdle before the first frame, "Idle" entered after it
  EXPECT_EQ(cam->cameraFollowSpeed, 600.f);
  EXPECT_EQ(cam->fsm.GetCurrState(), "Idle");
  pc->TriggerEnter(*volume("Slider"));
  EXPECT_EQ(cam->fsm.GetCurrState(), "Idle");
  frames(1);
  EXPECT_EQ(cam->fsm.GetCurrState(), "SliderR");
  EXPECT_EQ(cam->FollowPos.get(), sliderR);
  // Already in "SliderR": a second board changes nothing.
  pc->TriggerEnter(*volume("Suidao"));
  EXPECT_EQ(cam->fsm.GetNextState(), "");
  pc->TriggerEnter(*volume("Road"));
  EXPECT_EQ(cam->fsm.GetCurrState(), "SliderR");
  frames(1);
  EXPECT_EQ(cam->fsm.GetCurrState(), "Idle");
  EXPECT_EQ(cam->fsm.GetPrevState(), "SliderR");
}

TEST_F(PlayerCtlTest, TheJoysticksMessagesReachItByName) {
  hr::LogCapture log;
  root->gameObject()->SendMessage("SetSpeedType", SpeedType::FAST);
  root->gameObject()->SendMessage("SetDir", hr::Vector2(0.71f, 0.71f));
  EXPECT_FLOAT_EQ(pc->inputDir, 0.71f);
  root->gameObject()->SendMessage("SetDir", hr::Vector2(0, 1));  // hands off
  EXPECT_FLOAT_EQ(pc->inputDir, 0.f);
  EXPECT_EQ(log.count(hr::LogLevel::Error), 0);  // both have a receiver
}

TEST_F(PlayerCtlTest, TheBodysTriggerRelaysContactsFromThePhysics) {
  hr::GameObject* b = body->gameObject();
  auto* sphere = b->AddComponent<hr::SphereCollider>();
  sphere->set_isTrigger(true);
  sphere->set_radius(0.5f);
  b->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
  b->AddComponent<PlayerCollider2>()->player = pc;
  hr::GameObject* board = hr::GameObject::Create("Board");
  board->set_tag("Slider");
  board->transform()->set_position({0, 0.5f, 10});
  auto* box = board->AddComponent<hr::BoxCollider>();
  box->set_isTrigger(true);
  box->set_size({10, 2, 4});
  hr::LogCapture log;
  frames(150);  // 15 units at 5 a second: in and out of the board
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "进入侧板"));
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "离开侧板"));
  EXPECT_TRUE(pc->inAir);
}

}  // namespace
