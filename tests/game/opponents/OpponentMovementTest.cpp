#include <algorithm>

#include "FieldFixture.h"
#include "engine/graphics/Camera.h"
#include "framework/events/EventID.h"
#include "framework/events/EventSystem.h"
#include "game/track/Jump.h"
#include "support/VectorExpect.h"

using hr::Quaternion;
using hr::Vector3;
using Korvane::Game::EventID;
using Korvane::Game::EventSystem;

namespace {

// The spawner has numbered its (empty) root: ids set below stay.
struct OpponentMovement : FieldFixture {
  OpponentMovement() { frameOnly(); }
};

// Only a waypoint between 1 and 10 units ahead steers; at 1 or less (also behind) the
// opponent moves on to the next one in that very step.
TEST_F(OpponentMovement, OnlyAWaypointBetweenOneAndTenUnitsAheadSteers) {
  struct Case {
    float ahead;
    bool turns;
    int nextIndex;
  } cases[] = {{12.f, false, 10}, {10.01f, false, 10}, {9.9f, true, 10}, {1.01f, true, 10}, {0.99f, false, 11},
                  {-3.f, false, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead);
    // Heading 20 degrees off the road; waypoint 10 lies `ahead` units along that heading.
    Quaternion heading = Quaternion::Euler(0, 20, 0);
    Vector3 w = point(10)->position();
    Enemy* e = opponent(w - heading * Vector3::forward() * c.ahead, 20.f);
    e->curWayIndex = 10;
    e->startMove = true;
    frameOnly();
    e->changeDirTimer = 100.f;
    steps(1);
    float turned = Quaternion::Angle(e->transform()->rotation(), heading);
    if (c.turns)
      EXPECT_GT(turned, 1.f);
    else
      EXPECT_LT(turned, 1e-3f);
    EXPECT_EQ(e->curWayIndex, c.nextIndex);
    e->gameObject()->SetActive(false);
  }
}

TEST_F(OpponentMovement, StartingTheRaceTargetsTheWaypointAfterTheFirstOneAhead) {
  Enemy* mid = opponent({3, 1, 10});       // waypoint 3 (z = 12) is the first ahead
  Enemy* past = opponent({0, 1, 900});     // nothing ahead
  Enemy* placed = opponent({0, 1, -20});   // waypoint 0 is ahead
  frameOnly();
  EventSystem::S()->Send(EventID::OnGameStart);
  EXPECT_EQ(mid->curWayIndex, 4);
  EXPECT_EQ(past->curWayIndex, -1);
  EXPECT_EQ(placed->curWayIndex, 1);
  for (Enemy* e : {mid, past, placed}) {
    EXPECT_TRUE(e->startMove);
    EXPECT_EQ(e->moveSpeed, 0.f);
    EXPECT_GE(e->maxMoveSpeed, 20.f);
    EXPECT_LE(e->maxMoveSpeed, 69.f);
    EXPECT_GE(e->changeDirTimer, 0.f);
    EXPECT_LE(e->changeDirTimer, 3.f);
  }
}

// The ceiling of the speed draw: 40 with the player behind (as the opponent faces), 60
// otherwise, and after the stop-spawning event 40 for good.
TEST_F(OpponentMovement, TheSpeedDrawHasThreeCeilings) {
  struct Case {
    const char* name;
    float z, yaw;
    bool stopSpawn;
    int ceiling;
    bool aheadForRank;
  } cases[] = {
      {"ahead, facing on", 30.f, 0.f, false, 40, true},
      {"behind", -30.f, 0.f, false, 60, false},
      // Past the player by world z but turned round: it counts for the rank and races fast.
      {"ahead, facing back", 30.f, 180.f, false, 60, true},
      {"behind after the stop", -30.f, 0.f, true, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy* e = opponent({0, 1, c.z}, c.yaw);
    e->id = 7;
    e->startMove = true;
    if (c.stopSpawn) e->EventStopSpawnEnemy(static_cast<int>(EventID::OnStopSpawnEnemy), {});
    int lo = 1000, hi = 0;
    for (int i = 0; i < 300; ++i) {
      e->changeDirTimer = -1.f;
      frameOnly();
      EXPECT_GE(e->changeDirTimer, 1.f);
      EXPECT_LE(e->changeDirTimer, 3.f);
      lo = std::min(lo, static_cast<int>(e->maxMoveSpeed));
      hi = std::max(hi, static_cast<int>(e->maxMoveSpeed));
    }
    EXPECT_EQ(e->maxRandSpeed, c.ceiling);
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, c.ceiling - 1);
    bool listed = std::count(spawner->enemyFrontPlayer.begin(), spawner->enemyFrontPlayer.end(), 7) == 1;
    EXPECT_EQ(listed, c.aheadForRank);
    spawner->RemoveEnemyFrontPlayer(7);
    e->gameObject()->SetActive(false);
  }
}

TEST_F(OpponentMovement, TheTargetStaysWhileOnAJumpTrack) {
  Enemy* e = opponent({0, 1, 40});
  e->startMove = true;
  e->getJump = true;
  e->maxMoveSpeed = 33.f;
  e->changeDirTimer = -1.f;
  frameOnly();
  EXPECT_EQ(e->maxMoveSpeed, 33.f);
  EXPECT_EQ(e->changeDirTimer, -1.f);
}

// On the road it follows the waypoints' heading, gathering speed at 20 a second up to its
// target and never past it, without drifting sideways.
TEST_F(OpponentMovement, ItRacesDownTheRoadAtItsTargetSpeedInItsOwnLane) {
  Enemy* e = opponent({3, 1, 10}, -25.f);
  e->curWayIndex = 4;
  e->startMove = true;
  e->moveSpeed = 0.f;
  e->maxMoveSpeed = 30.f;
  frameOnly();
  e->changeDirTimer = 100.f;
  steps(25);
  EXPECT_NEAR(e->moveSpeed, 10.f, 1e-3f);
  steps(200);
  EXPECT_LE(e->moveSpeed, 30.f);
  EXPECT_GT(e->moveSpeed, 29.f);
  Vector3 p = e->transform()->position();
  EXPECT_GT(p.z, 100.f);
  expectNear(e->transform()->forward(), Vector3::forward(), 1e-2f);
  EXPECT_GT(p.y, 0.8f);  // on the road, not in it
  EXPECT_LT(p.y, 1.2f);
  // Its lane is where it turned onto the road's heading: it holds it from there on.
  steps(100);
  EXPECT_NEAR(e->transform()->position().x, p.x, 0.05f);
}

TEST_F(OpponentMovement, WithoutAWaypointItKeepsItsHeadingWithGravity) {
  Enemy* e = opponent({0, 3, 40}, 30.f);
  e->startMove = true;
  e->moveSpeed = e->maxMoveSpeed = 20.f;
  e->changeDirTimer = 100.f;
  frameOnly();
  steps(10);
  EXPECT_EQ(e->curWayIndex, -1);
  Vector3 flat(e->desDir.x, 0.f, e->desDir.z);
  expectNear(flat.normalized(), Quaternion::Euler(0, 30, 0) * Vector3::forward(), 1e-4f);
  EXPECT_NEAR(flat.magnitude(), 20.f, 0.5f);
  EXPECT_FLOAT_EQ(e->desDir.y, -2.f);
}

// A jump pad: up at 40 falling off by 50 a second, so it rises for 0.8 s, then comes down on
// the road, where the landing ends the arc.
TEST_F(OpponentMovement, AJumpPadArcComesDownOnTheRoad) {
  Enemy* e = opponent({0, 1, 20});
  e->curWayIndex = 6;
  e->startMove = true;
  e->moveSpeed = e->maxMoveSpeed = 20.f;
  frameOnly();
  e->changeDirTimer = 100.f;
  steps(5);  // settled on the road, its volume touching it
  hr::Collider* pad = volume("Jump");
  Jump* j = pad->gameObject()->AddComponent<Jump>();
  j->jumpGravity = -40;
  j->jumpFallSpeed = 50;
  e->TriggerEnter(*pad);
  ASSERT_TRUE(e->inJump);
  float top = 0.f, topAt = 0.f;
  int n = 0;
  for (; n < 200 && e->inJump; ++n) {
    steps(1);
    if (e->transform()->position().y > top) top = e->transform()->position().y, topAt = (n + 1) * kDt;
  }
  EXPECT_FALSE(e->inJump) << "never landed";
  EXPECT_NEAR(topAt, 0.8f, 0.05f);
  EXPECT_GT(top, 10.f);
  EXPECT_EQ(e->tempJumpGravity, e->jumpGravity);
  EXPECT_LT(e->transform()->position().y, 1.5f);
}

// Over a jump track it follows the guide points, each dropped once behind it; landing puts it
// on the first waypoint ahead at 20. Without one it goes on searching in a straight line.
TEST_F(OpponentMovement, AJumpTrackIsFlownPointByPointAndLeftAtTheFirstWaypointAhead) {
  Enemy* e = opponent({0, 10, 20});  // clear of the road: only the calls below land it
  e->startMove = true;
  e->maxMoveSpeed = 37.f;
  frameOnly();
  hr::Collider* start = volume("GetJump");
  for (int i = 0; i < 3; ++i) {
    hr::Transform* g = child(start->transform(), "Guide", {});
    g->SetPositionAndRotation({0, 12.f + i, 30.f + 6.f * i}, Quaternion::Euler(-10.f + 10.f * i, 0, 0));
  }
  e->TriggerEnter(*start);
  EXPECT_TRUE(e->getJump && e->inJump);
  EXPECT_EQ(e->moveSpeed, 37.f);
  EXPECT_EQ(e->jumpTrackTrans.size(), 3u);
  steps(1);
  expectNear(e->desDir.normalized(), start->transform()->GetChild(0)->forward(), 1e-4f);
  steps(60);
  EXPECT_TRUE(e->jumpTrackTrans.empty());

  e->transform()->SetPositionAndRotation({0, 10, 150}, Quaternion::identity());
  e->curWayIndex = 10;
  hr::Collider* road = volume("Road");
  e->TriggerEnter(*road);
  EXPECT_FALSE(e->getJump);
  EXPECT_FALSE(e->inJump);
  EXPECT_EQ(e->curWayIndex, 38);  // z = 152: the first ahead, not the one after it
  EXPECT_EQ(e->moveSpeed, 20.f);

  e->getJump = e->inJump = true;
  e->transform()->set_position({0, 10, 2000});
  Vector3 last = e->desDir;
  e->TriggerEnter(*road);
  EXPECT_TRUE(e->getJump);
  EXPECT_FALSE(e->inJump);
  steps(3);
  expectNear(e->desDir, last, 1e-4f);
}

TEST_F(OpponentMovement, TheRunOutBrakesWithinItsDrawnCeiling) {
  Enemy* e = opponent({0, 1, 20});
  e->startMove = true;
  e->moveSpeed = e->maxMoveSpeed = 69.f;
  frameOnly();
  e->TriggerEnter(*volume("ScoreBoard"));
  steps(1);
  EXPECT_LE(e->moveSpeed, 59.f);
  float before = e->moveSpeed;
  steps(1);
  EXPECT_LE(e->moveSpeed, before - kDt * 10.f + 1e-4f);
  steps(400);
  EXPECT_EQ(e->moveSpeed, 0.f);
}

// Every drawn frame in every state the marker floats a unit over the head, facing the
// camera; headless, where nobody sees it, it is left where it is.
TEST_F(OpponentMovement, TheMarkerFloatsOverTheHeadFacingTheCamera) {
  hr::GameObject* cam = hr::GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  cam->AddComponent<hr::Camera>();
  cam->transform()->set_position({10, 5, -20});
  Enemy* e = opponent({0, 1, 20});
  e->head = child(e->body, "Head", {0, 1.4f, 0});
  e->typeFlag = child(e->transform(), "Flag", {});
  e->isDie = true;
  frameOnly();
  expectNear(e->typeFlag->position(), Vector3(0, 1, 20), 1e-4f);
  engine.setDrawing(true);
  frameOnly();
  expectNear(e->typeFlag->position(), Vector3(0, 3.4f, 20), 1e-4f);
  expectNear(e->typeFlag->forward(), (Vector3(10, 5, -20) - Vector3(0, 3.4f, 20)).normalized(), 1e-4f);
}

}  // namespace
