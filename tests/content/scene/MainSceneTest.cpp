#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "RaceScene.h"
#include "content/autopilot/Autopilot.h"
#include "content/scene/GameScenes.h"
#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/detail/SdlInput.h"
#include "engine/services/PauseControl.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Coin.h"
#include "game/track/WaypointScript.h"
#include "game/ui/LoadingBar.h"
#include "game/ui/UIManager.h"

using hr::Vector3;

namespace {

struct RaceFixture : RaceScene {
  const std::vector<hr::Ref<hr::Transform>>& points() { return WaypointScript::S()->points; }
  bool roadBelow(Vector3 p, float reach = 40.f) {
    hr::RaycastHit hit;
    return hr::Physics::Raycast(p + Vector3(0, 2, 0), Vector3::down(), hit, reach, hr::LayerMask::GetMask("Road"));
  }
};

TEST_F(RaceFixture, WaypointsFollowTheConventionWithRoadUnderEveryOne) {
  PlayerSystem* racer = PlayerSystem::S();
  ASSERT_TRUE(racer);
  const auto& pts = points();
  ASSERT_GE(pts.size(), 600u);
  ASSERT_EQ(racer->wayPoint->childCount(), static_cast<int>(pts.size()));
  engine.fixedStep();  // colliders registered and placed
  for (size_t i = 0; i < pts.size(); ++i) {
    hr::Transform* w = pts[i];
    ASSERT_EQ(w, racer->wayPoint->GetChild(static_cast<int>(i)));
    if (i > 0) {
      float d = Vector3::Distance(w->position(), pts[i - 1]->position());
      EXPECT_GE(d, 3.f) << i;
      EXPECT_LE(d, 6.f) << i;
      // Right axis along the race, toward the next waypoint and toward +Z.
      Vector3 along = (w->position() - pts[i - 1]->position()).normalized();
      EXPECT_GT(Vector3::Dot(w->right(), along), 0.93f) << i;  // kickers bend it a little
      EXPECT_GT(w->right().z, 0.3f) << i;
    }
    EXPECT_GT(w->forward().y, 0.9f) << i;  // forward axis: the road's normal
    EXPECT_TRUE(roadBelow(w->position())) << "no road under waypoint " << i;
  }
  EXPECT_LT(pts.back()->position().y, pts.front()->position().y - 200.f);
}

// The boot scene's bar follows the race scene's load, step by step, until the race appears.
TEST_F(RaceFixture, LoadSceneShowsTheLoadGoingOnThenBootsIntoTheRace) {
  engine.loadSceneNow("LoadScene");
  EXPECT_EQ(engine.findObjectOfType<PlayerSystem>(), nullptr);
  hr::Ref<LoadingBar> bar(engine.findObjectOfType<LoadingBar>());
  ASSERT_TRUE(bar && bar->fill && bar->percent);
  std::vector<float> shown;
  for (int i = 0; i < 20 && engine.activeScene().name != "MainScene"; ++i) {
    engine.frame(1.0 / 60.0);
    if (bar) shown.push_back(bar->fill->fillAmount);
  }
  EXPECT_EQ(engine.activeScene().name, "MainScene");
  EXPECT_NE(engine.findObjectOfType<PlayerSystem>(), nullptr);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  std::set<float> distinct(shown.begin(), shown.end());
  EXPECT_GE(distinct.size(), 3u) << "the bar stood still";
  EXPECT_LT(shown.back(), 1.f);
}

TEST_F(RaceFixture, TheRacerWaitsOnTheRoadBeforeTheTap) {
  for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60.0);
  PlayerSystem* racer = PlayerSystem::S();
  EXPECT_FALSE(racer->startMove);
  EXPECT_TRUE(roadBelow(racer->transform()->position(), 5.f));
}

// Floating high over the ball, the crown lined up with the road far ahead in the chase view.
TEST_F(RaceFixture, TheLeadersCrownIsWornOnTheHeadAndLeansWithTheBody) {
  PlayerSystem* racer = PlayerSystem::S();
  ASSERT_TRUE(racer->huangguan && racer->body);
  engine.input().addSource(std::make_shared<Autopilot>(engine));
  for (int f = 0; f < 3 * 60; ++f) engine.frame(1.0 / 60.0);
  ASSERT_TRUE(racer->startMove);
  EXPECT_EQ(racer->huangguan->activeInHierarchy(), racer->curRank == 1);
  EXPECT_TRUE(racer->huangguan->transform()->IsChildOf(racer->body));
  const float radius = racer->cc->radius();
  Vector3 offset = racer->huangguan->transform()->position() - racer->body->position();
  float along = Vector3::Dot(offset, racer->body->up());
  EXPECT_GT(along, radius * 0.4f);
  EXPECT_LT(along, radius * 1.1f);  // its base sits in the top of the ball
  EXPECT_LT((offset - racer->body->up() * along).magnitude(), 0.1f);
}

TEST_F(RaceFixture, AutopilotRacesFortySecondsOnTheRoadPastThreeHundredWaypoints) {
  engine.input().addSource(std::make_shared<Autopilot>(engine));
  PlayerSystem* racer = PlayerSystem::S();
  const int coins = static_cast<int>(engine.findObjectsOfType<Coin>().size());
  const int roadMask = hr::LayerMask::GetMask("Road");
  int offRoadSteps = 0, worstRun = 0, run = 0;
  bool everJumped = false;
  for (int f = 0; f < 40 * 60; ++f) {
    engine.frame(1.0 / 60.0);
    ASSERT_FALSE(racer->IsDie());
    everJumped |= racer->inJump;
    if (racer->inJump || racer->inFlip || racer->getJump) {
      run = 0;
      continue;
    }
    hr::RaycastHit hit;
    Vector3 p = racer->transform()->position();
    bool on = hr::Physics::Raycast(p, Vector3::down(), hit, 3.f, roadMask) &&
              (hit.collider->CompareTag("Road") || hit.collider->CompareTag("Mount"));
    run = on ? 0 : run + 1;
    offRoadSteps += !on;
    worstRun = std::max(worstRun, run);
  }
  EXPECT_TRUE(racer->startMove);
  EXPECT_GE(racer->curWayIndex, 300);
  EXPECT_LT(worstRun, 30) << "frames in a row off the road";
  EXPECT_TRUE(everJumped);
  // Every coin the racer took away is paid for, 10 each.
  int taken = coins - static_cast<int>(engine.findObjectsOfType<Coin>().size());
  EXPECT_GT(taken, 0);
  EXPECT_EQ(UIManager::S()->curLevelWinMoneyNum, 10 * taken);
}

// The window's keys on a fixed clock: the virtual finger as the game sees it, frame by frame.
struct Keys : hr::InputSource {
  hr::SdlInput in{540, 960};
  void poll(double, std::vector<hr::PointerEvent>& out) override { in.stepFinger(1.f / 60.f, out); }
};

// Esc on the ready screen does nothing; in the race it freezes everything under the "PAUSED"
// overlay until pressed again.
TEST_F(RaceFixture, ThePauseKeyFreezesTheRaceUnderItsOverlay) {
  hr::PauseControl& pause = hr::PauseControl::of(engine);
  PlayerSystem* racer = PlayerSystem::S();
  auto overlayShown = [&] { return engine.find("Canvas/Pause/PausePanel") != nullptr; };
  for (int f = 0; f < 10; ++f) engine.frame(1.0 / 60.0);
  pause.pressed(hr::PauseCause::EscapeKey);
  EXPECT_FALSE(engine.paused()) << "the ready screen needs no pause";

  engine.input().addSource(std::make_shared<Autopilot>(engine));
  for (int f = 0; f < 120; ++f) engine.frame(1.0 / 60.0);
  ASSERT_TRUE(racer->startMove);
  EXPECT_FALSE(overlayShown());
  pause.pressed(hr::PauseCause::PKey);
  ASSERT_TRUE(engine.paused());
  EXPECT_TRUE(overlayShown());
  hr::GameObject* words = engine.find("Canvas/Pause/PausePanel/Resume");
  ASSERT_TRUE(words);
  EXPECT_EQ(words->GetComponent<hr::Text>()->text, "tap or press P to resume");
  const Vector3 at = racer->transform()->position();
  const double t = engine.time().time;
  for (int f = 0; f < 60; ++f) engine.frame(1.0 / 60.0);
  EXPECT_EQ(racer->transform()->position(), at);
  EXPECT_EQ(engine.time().time, t);
  pause.pressed(hr::PauseCause::PKey);
  EXPECT_FALSE(overlayShown());
  for (int f = 0; f < 30; ++f) engine.frame(1.0 / 60.0);
  EXPECT_GT(Vector3::Distance(racer->transform()->position(), at), 3.f) << "racing on";
}

// A newcomer presses the arrow alone: the race starts, the racer goes that way, and letting
// go lifts the finger.
TEST_F(RaceFixture, AnArrowAloneStartsTheRaceAndSteers) {
  auto keys = std::make_shared<Keys>();
  engine.input().addSource(keys);
  PlayerSystem* racer = PlayerSystem::S();
  for (int f = 0; f < 30; ++f) engine.frame(1.0 / 60.0);
  EXPECT_FALSE(racer->startMove);
  keys->in.keyRight = true;
  for (int f = 0; f < 90; ++f) engine.frame(1.0 / 60.0);
  EXPECT_TRUE(racer->startMove);
  EXPECT_TRUE(racer->KeepTouching());
  EXPECT_LT(Autopilot::Steer(*racer), -0.3f) << "right of the road's middle, so the bot would steer back left";
  EXPECT_EQ(engine.input().device(), hr::InputDevice::Keyboard);
  keys->in.keyRight = false;
  for (int f = 0; f < 3; ++f) engine.frame(1.0 / 60.0);
  EXPECT_FALSE(racer->KeepTouching());
}

// Hands off after the tap, the racer drifts into the outer rail of the bends. Scraping along
// it must never stop it: it keeps going down the whole track. The default track drifts it
// right; the same track mirrored drifts it left. Its traffic and stones are left out: a
// racer that never steers would meet one.
TEST(HandsOffRace, ScrapesAlongEitherRailToTheEndOfTheTrack) {
  LevelLoad load = LoadLevelFile(DefaultLevelPath());
  ASSERT_TRUE(load.level) << load.error;
  int scraping[2] = {0, 0};  // frames against the left and the right rail
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored track" : "default track");
    LevelData level = *load.level;
    std::erase_if(level.props, [](const LevelProp& p) { return p.type == "car" || p.type == "stone"; });
    if (mirrored) {
      for (Vector3& p : level.controlPoints) p.x = -p.x;
      for (LevelProp& p : level.props) p.offset = -p.offset;
    }
    // The racer alone: at a hands-off pace the field would only pile up ahead and slow the run.
    level.opponents = 0;
    hr::Engine engine;
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    RegisterGameScenes(engine, level);
    ASSERT_TRUE(engine.loadSceneNow("MainScene"));
    EnemySpawner::S()->enemyPrefabs.clear();
    PlayerSystem* racer = PlayerSystem::S();
    const auto& pts = WaypointScript::S()->points;
    const int last = static_cast<int>(pts.size()) - 1;
    engine.input().push({hr::PointerEvent::Down, true, 0, {270.f, 480.f}});
    engine.frame(1.0 / 60.0);
    engine.input().push({hr::PointerEvent::Up, true, 0, {270.f, 480.f}});
    engine.frame(1.0 / 60.0);
    ASSERT_TRUE(racer->startMove);
    // Centre of the racer's ball where it touches a rail's inner face.
    const float atRail = level.roadWidth * 0.5f - racer->cc->radius() - 0.1f;
    int lastIndex = racer->curWayIndex, stalled = 0, worstStall = 0;
    for (int f = 0; f < 400 * 60 && !racer->IsFinish() && racer->curWayIndex < last; ++f) {
      engine.frame(1.0 / 60.0);
      ASSERT_FALSE(racer->IsDie()) << "at waypoint " << racer->curWayIndex;
      stalled = racer->curWayIndex > lastIndex ? 0 : stalled + 1;
      lastIndex = std::max(lastIndex, racer->curWayIndex);
      worstStall = std::max(worstStall, stalled);
      if (racer->getJump || racer->inJump || racer->inFlip) continue;
      hr::Transform* w = pts[static_cast<size_t>(std::clamp(racer->curWayIndex, 0, last))];
      Vector3 side = Vector3::Cross(w->forward(), w->right());  // the racer's right across the road
      float lateral = Vector3::Dot(racer->transform()->position() - w->position(), side);
      if (std::fabs(lateral) > atRail) ++scraping[lateral > 0.f];
    }
    EXPECT_TRUE(racer->IsFinish() || racer->curWayIndex >= last) << "stopped at waypoint " << racer->curWayIndex;
    // At 10 units a second a waypoint goes by every 0.4 s.
    EXPECT_LT(worstStall, 2 * 60) << "frames in a row without passing a waypoint";
  }
  EXPECT_GT(scraping[0], 60) << "never scraped the left rail";
  EXPECT_GT(scraping[1], 60) << "never scraped the right rail";
}

}  // namespace
