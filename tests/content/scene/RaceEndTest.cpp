// The end of a race in the built race scene: traffic, stones, falls out of the world, the
// finish and the boards, and the hand-overs to the win and lose panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/autopilot/Autopilot.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "content/run/RunHooks.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/Car.h"
#include "game/track/Coin.h"
#include "game/track/Score.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

using hr::Vector3;

namespace {

// A straight run down a slope, about 300 units to the end of its run-out.
std::string straightLevel(const std::string& props, const std::string& extra = "") {
  return R"({"controlPoints": [[0, 100, 0], [0, 90, 100], [0, 80, 200], [0, 70, 300]],)" + extra +
         R"("props": [)" + props + "]}";
}

LevelData parsed(const std::string& text) {
  LevelLoad l = ParseLevel(text, "test level");
  EXPECT_TRUE(l.level) << l.error;
  return l.level ? *l.level : LevelData{};
}

// A headless engine on the race scene of a level (the default one without).
struct Race {
  hr::Engine engine;
  PlayerSystem* racer = nullptr;

  explicit Race(std::optional<LevelData> lv = std::nullopt, uint64_t seed = 1) : engine(config(seed)) {
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    RegisterGameScenes(engine, std::move(lv));
    engine.loadSceneNow("MainScene");
    racer = engine.findObjectOfType<PlayerSystem>();
  }
  static hr::EngineConfig config(uint64_t seed) {
    hr::EngineConfig c;
    c.seed = seed;
    return c;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
  // Puts a finger down to start and keeps it there: full speed, straight on, as a player
  // who never steers. `steer` drags it fully to one side (−1 left, 1 right) right away.
  void start(float steer = 0.f) {
    frames(1);
    const hr::Vector2 at{270.f, 288.f};  // low in the middle, clear of the buttons
    engine.input().push({hr::PointerEvent::Down, true, 0, at});
    frames(2);
    if (steer != 0.f) engine.input().push({hr::PointerEvent::Move, true, 0, at + hr::Vector2(90.f * steer, 1.f)});
    frames(1);
    ASSERT_TRUE(racer->startMove);
  }
  std::string outcome() { return hr::RunHooks::of(engine).race(engine)->outcome; }
  // Offset across the road and height over it, at the waypoint nearest the racer (its own
  // index lags in a flight).
  std::pair<float, float> placeOnRoad() {
    auto& pts = WaypointScript::S()->points;
    const Vector3 p = racer->transform()->position();
    const int n = static_cast<int>(pts.size());
    hr::Transform* w = nullptr;
    for (int i = std::max(0, racer->curWayIndex - 30); i < std::min(n, racer->curWayIndex + 30); ++i)
      if (!w || Vector3::Distance(pts[static_cast<size_t>(i)]->position(), p) < Vector3::Distance(w->position(), p))
        w = pts[static_cast<size_t>(i)];
    Vector3 d = p - w->position();
    Vector3 across = Vector3::Cross(w->forward(), w->right()).normalized();
    return {Vector3::Dot(d, across), Vector3::Dot(d, w->forward())};
  }
};

TEST(RaceEnd, AStoneAcrossTheRoadKillsARacerThatDoesNotSteerAndTheLosePanelFollows) {
  Race race(parsed(straightLevel(R"({"type": "stone", "at": 80, "offset": 0})")));
  race.start();
  UIManager* ui = UIManager::S();
  double died = -1;
  for (int f = 0; f < 10 * 60 && died < 0; ++f) {
    race.frames(1);
    if (race.racer->IsDie()) died = hr::Time::time();
  }
  ASSERT_GT(died, 0.0) << "rode through the stone";
  EXPECT_EQ(race.outcome(), "lose");
  // The rig flew apart, but its "Dummy" part stays on the spot.
  int flying = 0;
  for (hr::Rigidbody* rb : race.racer->body->gameObject()->GetComponentsInChildren<hr::Rigidbody>()) {
    bool dummy = rb->gameObject()->name().find("Dummy") != std::string::npos;
    EXPECT_EQ(rb->isKinematic(), dummy) << rb->gameObject()->name();
    flying += !dummy;
  }
  EXPECT_GE(flying, 4);
  race.frames(110);  // 1.83 s
  EXPECT_FALSE(ui->failPanel->gameObject()->activeSelf());
  race.frames(15);
  EXPECT_TRUE(ui->failPanel->gameObject()->activeSelf());
}

// A player left on the lose panel: the race is over, so no more batches come, and the field
// (each opponent a rig of a dozen objects with its controller) does not pile up ahead.
TEST(RaceEnd, NoBatchesComeOnceTheRacerIsOut) {
  Race race;
  race.start();
  race.frames(5 * 60);
  ASSERT_TRUE(EnemySpawner::S()->canSpawn);
  race.racer->DoDie();
  race.frames(3 * 60);
  ASSERT_TRUE(UIManager::S()->failPanel->gameObject()->activeSelf());
  const size_t field = race.engine.findObjectsOfType<Enemy>().size();
  race.frames(30 * 60);
  EXPECT_LE(race.engine.findObjectsOfType<Enemy>().size(), field);
}

// A parked car in the racer's way: the zone slows the game on the way in, the side ends the
// run. One beside the racer's line only slows it.
TEST(RaceEnd, ACarInTheWayKillsAndOneBesideItOnlySlowsTheGame) {
  struct Case {
    float offset;
    bool dies;
  } cases[] = {{0.f, true}, {4.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    Race race(parsed(straightLevel(R"({"type": "car", "at": 80, "offset": )" + std::to_string(c.offset) + "}")));
    race.start();
    bool slowed = false;
    for (int f = 0; f < 4 * 60 && !race.racer->IsDie(); ++f) {
      race.frames(1);
      slowed |= hr::Time::timeScale() < 1.f;
    }
    EXPECT_TRUE(slowed);
    EXPECT_EQ(race.racer->IsDie(), c.dies);
    if (!c.dies) {
      EXPECT_GT(race.racer->transform()->position().z, 100.f);
    }
  }
}

TEST(RaceEnd, ADrivingCarComesUpTheRoadTowardTheRacers) {
  Race race(parsed(straightLevel(R"({"type": "car", "at": 150, "offset": 3, "drive": true, "speed": 9})")));
  Car* car = race.engine.findObjectOfType<Car>();
  ASSERT_TRUE(car);
  const Vector3 from = car->transform()->position();
  race.frames(120);  // the racer waits: the car drives anyway
  Vector3 moved = car->transform()->position() - from;
  EXPECT_NEAR(moved.z, -18.f, 1.5f);  // 9 units a second, uphill toward the start
  EXPECT_GT(moved.y, 0.f);
  EXPECT_NEAR(moved.x, 0.f, 0.3f);  // in its lane
}

// Whatever falls below the track is knocked out as by a stone, and nothing hangs in the void.
TEST(RaceEnd, ARacerBelowTheTrackIsKnockedOut) {
  Race race(parsed(straightLevel("")));
  race.start();
  race.frames(30);
  ASSERT_FALSE(race.racer->IsDie());
  race.racer->transform()->Translate({0, -9.f, 0}, true);
  race.frames(3);
  EXPECT_TRUE(race.racer->IsDie());
}

// However few boards a level has, a racer coming off the kicker at full speed stops on one
// (the last) and is paid its multiplier, clear of the end wall.
TEST(RaceEnd, AFewBoardsStillCatchTheRacer) {
  for (const char* boards : {"[7]", "[2, 3, 4, 9]"}) {
    SCOPED_TRACE(boards);
    Race race(parsed(straightLevel("", std::string(R"("scoreBoards": )") + boards + ",")));
    race.start();
    for (int f = 0; f < 60 * 60 && race.outcome() == "running"; ++f) race.frames(1);
    ASSERT_EQ(race.outcome(), "win");
    const int last = std::string(boards) == "[7]" ? 7 : 9;
    EXPECT_EQ(UIManager::S()->curLevelWinMoneyMulti, last);
  }
}

// A boost still running at the kicker throws the racer past every board to the end wall:
// it still lands there, and the race ends in a win (paid x1), not in a flight that never ends.
TEST(RaceEnd, ABoostIntoTheFinishStillEndsTheRace) {
  std::string pads;
  for (const char* lane : {"-4.5", "0", "4.5"})
    pads += std::string(pads.empty() ? "" : ", ") +
            R"({"type": "speedPad", "at": 140, "accTime": 30, "accSpeed": 120, "offset": )" + lane + "}";
  Race race(parsed(straightLevel(pads)));
  race.start();
  for (int f = 0; f < 60 * 60 && race.outcome() == "running"; ++f) race.frames(1);
  ASSERT_TRUE(race.racer->IsFinish());
  EXPECT_EQ(race.outcome(), "win");
  EXPECT_EQ(UIManager::S()->curLevelWinMoneyMulti, 1);
}

// Steering hard one way for the whole race, over the jump tracks, pads and drifts: the racer
// stays between the rails and over the road.
TEST(RaceEnd, HoldingOneDirectionNeverLeavesTheRoad) {
  LevelLoad def = LoadLevelFile(DefaultLevelPath());
  ASSERT_TRUE(def.level);
  LevelData open = *def.level;
  std::erase_if(open.props, [](const LevelProp& p) { return p.type == "car" || p.type == "stone"; });
  for (float dir : {-1.f, 1.f}) {
    SCOPED_TRACE(dir);
    Race race(open);
    race.start(dir);
    EXPECT_NEAR(race.racer->moveDir.x, dir, 1e-3f);
    float widest = 0.f, lowest = 0.f;
    for (int f = 0; f < 75 * 60 && !race.racer->GetScoreBoard(); ++f) {
      race.frames(1);
      ASSERT_FALSE(race.racer->IsDie()) << "at " << hr::Time::time();
      auto [across, above] = race.placeOnRoad();
      widest = std::max(widest, std::fabs(across));
      lowest = std::min(lowest, above);
    }
    EXPECT_TRUE(race.racer->GetScoreBoard());
    EXPECT_LT(widest, open.roadWidth * 0.5f);
    EXPECT_GT(lowest, -1.f);
  }
}

// The bot races the default level to the boards: a win, a multiplier of the level's and ten
// for every coin taken. It loses now and then, so a few seeds; most of them must win.
TEST(RaceEnd, TheAutopilotWinsTheDefaultLevel) {
  int wins = 0;
  for (uint64_t seed : {1u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Race race(std::nullopt, seed);
    race.engine.input().addSource(std::make_shared<Autopilot>(race.engine));
    const int coins = static_cast<int>(race.engine.findObjectsOfType<Coin>().size());
    std::vector<int> boards;
    for (Score* s : race.engine.findObjectsOfType<Score>()) boards.push_back(s->score);
    for (int f = 0; f < 90 * 60 && race.outcome() == "running"; ++f) race.frames(1);
    if (race.outcome() != "win") continue;
    ++wins;
    hr::RaceResult r = *hr::RunHooks::of(race.engine).race(race.engine);
    EXPECT_NE(std::find(boards.begin(), boards.end(), r.multiplier), boards.end()) << r.multiplier;
    int taken = coins - static_cast<int>(race.engine.findObjectsOfType<Coin>().size());
    EXPECT_GT(taken, 0);
    EXPECT_EQ(r.raceMoney, 10 * taken);
    // Stopped on the boards, and the win panel 2.2 s after the landing, with the camera circling.
    UIManager* ui = UIManager::S();
    EXPECT_FALSE(ui->winPanel->gameObject()->activeSelf());
    race.frames(40);
    EXPECT_TRUE(ui->winPanel->gameObject()->activeSelf());
    EXPECT_TRUE(race.racer->cameraCtl->isScore);
  }
  EXPECT_GE(wins, 2);
}

}  // namespace
