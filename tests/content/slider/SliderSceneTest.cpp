// The tube ride built from its track file and ridden headless: the bot to the finish, the
// racer's states and camera views on the way, the result and the money.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/scene/GameScenes.h"
#include "content/slider/RideCoins.h"
#include "content/slider/SliderScene.h"
#include "content/slider/TubeAutopilot.h"
#include "content/slider/TubeCourse.h"
#include "content/slider/TubeRide.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/slider/CameraCtl2.h"
#include "game/player/PlayerSystem.h"
#include "game/slider/PlayerCtl.h"

using hr::Vector3;

namespace {

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A headless engine on the tube ride of the shipped track.
struct Ride {
  hr::LogCapture log;  // the racer's lines on each board and tunnel
  hr::Engine engine;
  explicit Ride(uint64_t seed = 1) : engine(config(seed)) {
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    RegisterSliderScene(engine);
    engine.loadSceneNow("SliderScene");
  }
  static hr::EngineConfig config(uint64_t seed) {
    hr::EngineConfig c;
    c.seed = seed;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  TubeRide* ride() { return engine.findObjectOfType<TubeRide>(); }
  PlayerCtl* player() { return engine.findObjectOfType<PlayerCtl>(); }
};

TEST(SliderScene, TheRacerWaitsForTheTapThenRides) {
  Ride r;
  r.frames(30);
  PlayerCtl* p = r.player();
  ASSERT_TRUE(p);
  const Vector3 at = p->transform()->position();
  EXPECT_EQ(r.ride()->phase(), TubeRide::Phase::Ready);
  EXPECT_EQ(p->cameraCtl->fsm.GetCurrState(), "");
  r.engine.input().push({hr::PointerEvent::Down, true, 0, {270.f, 400.f}});
  r.frames(60);
  EXPECT_EQ(r.ride()->phase(), TubeRide::Phase::Riding);
  EXPECT_GT(Vector3::Distance(p->transform()->position(), at), 5.f);
  EXPECT_EQ(p->cameraCtl->fsm.GetCurrState(), "Idle");
}

// The bot rides to the finish on a few seeds: every state of the racer and both views of the
// camera come up, the body keeps to the surface except in the air, nothing turns NaN, and
// the coins taken go into the money total at the finish.
TEST(SliderScene, TheAutopilotRidesToTheFinishThroughEveryState) {
  for (uint64_t seed : {1u, 7u, 12u}) {
    SCOPED_TRACE(seed);
    Ride r(seed);
    r.engine.input().addSource(std::make_shared<TubeAutopilot>(r.engine));
    PlayerCtl* p = r.player();
    const TubeModel& m = *r.engine.findObjectOfType<TubeCourse>()->model;
    const int money = r.engine.prefs().GetInt("AllMoney", 0);
    std::set<std::string> states, views;
    float worst = 0.f;
    int frames = 0;
    for (; frames < 100 * 60 && !r.ride()->finished(); ++frames) {
      r.frames(1);
      const Vector3 b = p->body->position();
      ASSERT_TRUE(finite(b) && finite(p->transform()->position()) && std::isfinite(p->speed));
      ASSERT_TRUE(finite(r.engine.findObjectOfType<CameraCtl2>()->cameraFollow->position()));
      if (p->inRoad) states.insert("road");
      if (p->inSlider) states.insert("board");
      if (p->inSuidao) states.insert("tunnel");
      if (p->inAir) states.insert("air");
      views.insert(p->cameraCtl->fsm.GetCurrState());
      if (p->inAir || r.ride()->phase() != TubeRide::Phase::Riding) continue;
      // How far the body is off the surface under it, in the cross-section (where a wall
      // ends, off the one it was on a moment ago: its trigger leaves the wall's volume within
      // a physics step).
      const TubeModel::Place at = m.placeOf(b, p->curWayIndex);
      float off = 1e9f;
      for (float d : {at.distance, at.distance - 1.f}) {
        const hr::Vector2 q = m.layout.shapeAt(d).point(m.acrossOf(d, at.x, at.y));
        off = std::fmin(off, std::hypot(q.x - at.x, q.y - at.y));
      }
      worst = std::fmax(worst, off);
    }
    ASSERT_TRUE(r.ride()->finished()) << "still riding after " << frames << " frames";
    EXPECT_EQ(states, (std::set<std::string>{"air", "board", "road", "tunnel"}));
    EXPECT_TRUE(views.count("Idle") && views.count("SliderR"));
    // Landing on the road from a flight, the body may be caught a frame before it is down.
    EXPECT_LT(worst, 0.75f);
    const int taken = r.ride()->coins->count;
    EXPECT_GT(taken, 50);
    EXPECT_EQ(r.engine.prefs().GetInt("AllMoney", 0), money + 10 * taken);
    // The racer glides to a stop, the panel follows, and the bot rides again.
    r.frames(100);
    EXPECT_EQ(p->speed, 0.f);
    r.frames(20);
    EXPECT_EQ(r.ride()->phase(), TubeRide::Phase::Result);
    hr::Ref<TubeRide> first = r.ride();
    r.frames(90);
    EXPECT_FALSE(first);
    ASSERT_TRUE(r.ride());
    EXPECT_EQ(r.ride()->phase(), TubeRide::Phase::Riding);
  }
}

// The player picks the ride on the race's ready screen, by a tap or the key, and comes back.
TEST(SliderScene, TheRideIsChosenOnTheRacesReadyScreenAndLeftForTheRace) {
  hr::LogCapture log;
  hr::Engine engine;
  hr::PhysicsWorld::of(engine);
  hr::TweenModule::Of(engine);
  auto* ui = engine.addModule<hr::UiModule>(engine);
  RegisterGameScenes(engine);
  RegisterSliderScene(engine);
  engine.loadSceneNow("MainScene");
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  };
  frames(2);
  hr::Transform* tube = engine.findObjectOfType<hr::Canvas>()->transform()->Find("MainPanel/ReadyPanel/TubeBtn");
  ASSERT_TRUE(tube);
  auto* rt = static_cast<hr::RectTransform*>(tube);
  auto k = rt->worldCorners();
  const hr::Vector2 at{(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
  engine.input().push({hr::PointerEvent::Down, true, 0, at});
  frames(1);
  engine.input().push({hr::PointerEvent::Up, true, 0, at});
  frames(3);
  EXPECT_EQ(engine.activeScene().name, "SliderScene");
  // The tap chose, it did not start the race first.
  EXPECT_FALSE(engine.findObjectOfType<PlayerSystem>());
  // T (or the gamepad's Y) goes back to the race from the ride's ready screen.
  ui->shortcut("T");
  frames(3);
  EXPECT_NE(engine.activeScene().name, "SliderScene");
  ui->shortcut("T");
  for (int i = 0; i < 600 && engine.activeScene().name != "MainScene"; ++i) frames(1);
  ASSERT_EQ(engine.activeScene().name, "MainScene");
  frames(2);
  ui->shortcut("T");
  frames(3);
  EXPECT_EQ(engine.activeScene().name, "SliderScene");
}

}  // namespace
