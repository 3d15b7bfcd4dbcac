// No racer, the player's or an opponent, is held still by the track while it has speed:
// whole races over a table of fingers, levels, seeds and physics step lengths, watching
// that every racer still in the race moves within any half second.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "content/autopilot/Autopilot.h"
#include "content/level/LevelFile.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"

using hr::Vector3;

namespace {

// A person's finger: a tap to start, then from `at` a drag from the middle of the joystick
// area to `toX` in 13-pixel steps every 0.05 s, held to the end.
class HeldDrag : public hr::InputSource {
 public:
  HeldDrag(double at, float toX) : at_(at), toX_(toX) {}
  void poll(double t, std::vector<hr::PointerEvent>& out) override {
    auto ev = [&](hr::PointerEvent::Kind k, float x, float y) { out.push_back({k, true, 0, {x, y}}); };
    if (stage_ == 0 && t >= 0.5) ev(hr::PointerEvent::Down, 270, 600), ++stage_;
    else if (stage_ == 1) ev(hr::PointerEvent::Up, 270, 600), ++stage_;
    else if (stage_ == 2 && t >= at_) ev(hr::PointerEvent::Down, x_, 260), ++stage_, next_ = at_ + 0.05;
    else if (stage_ == 3 && t >= next_ && x_ != toX_) {
      x_ = toX_ < x_ ? std::max(toX_, x_ - 13.f) : std::min(toX_, x_ + 13.f);
      ev(hr::PointerEvent::Move, x_, 260);
      next_ += 0.05;
    }
  }

 private:
  double at_, next_ = 0;
  float toX_, x_ = 270;
  int stage_ = 0;
};

struct Case {
  const char* name;
  const char* level;  // beside the default level
  const char* finger;  // "autopilot", or a held drag from `dragAt` to `toX`
  double dragAt;
  float toX;
  uint64_t seed;
  float step;
  float seconds;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Where a racer was over the last half second while it raced with speed.
struct Track {
  std::deque<std::pair<double, Vector3>> recent;
  float worst = 1e9f;  // the least it moved in any half second
};

void watch(Track& tr, bool racing, double t, Vector3 p, float minMove, std::string* fault, const std::string& who) {
  if (!racing) {
    tr.recent.clear();
    return;
  }
  tr.recent.emplace_back(t, p);
  while (tr.recent.size() > 1 && tr.recent[1].first <= t - 0.5) tr.recent.pop_front();
  if (t - tr.recent.front().first < 0.5 - 1e-6) return;
  float moved = Vector3::Distance(p, tr.recent.front().second);
  tr.worst = std::min(tr.worst, moved);
  if (moved < minMove && fault->empty())
    *fault = who + " held still from " + std::to_string(tr.recent.front().first) + " s at [" + std::to_string(p.x) +
             ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
}

class RacerProgress : public ::testing::TestWithParam<Case> {};

TEST_P(RacerProgress, EveryRacerWithSpeedMovesWithinHalfASecond) {
  const Case& c = GetParam();
  namespace fs = std::filesystem;
  LevelLoad load = LoadLevelFile((fs::path(DefaultLevelPath()).parent_path() / c.level).string());
  ASSERT_TRUE(load.level) << load.error;
  hr::EngineConfig cfg;
  cfg.seed = c.seed;
  cfg.fixedDeltaTime = c.step;
  hr::Engine engine(cfg);
  hr::PhysicsWorld::of(engine);
  hr::TweenModule::Of(engine);
  engine.addModule<hr::UiModule>(engine);
  RegisterGameScenes(engine, *load.level);
  ASSERT_TRUE(engine.loadSceneNow("MainScene"));
  if (std::string(c.finger) == "autopilot")
    engine.input().addSource(std::make_shared<Autopilot>(engine, load.level->roadWidth));
  else
    engine.input().addSource(std::make_shared<HeldDrag>(c.dragAt, c.toX));

  PlayerSystem* racer = PlayerSystem::S();
  EnemySpawner* spawner = EnemySpawner::S();
  const int last = spawner->wayPoint->childCount() - 1;
  Track mine;
  std::map<int, Track> theirs;
  std::string fault;
  const double frame = 1.0 / 60.0;
  for (int f = 0; f < static_cast<int>(c.seconds * 60.f) && fault.empty() && !racer->IsDie() &&
                  !racer->GetScoreBoard() && engine.loadingScene().empty();
       ++f) {
    engine.frame(frame);
    const double t = engine.time().time;
    watch(mine, racer->startMove && !racer->IsDie() && !racer->GetScoreBoard() && racer->moveSpeed >= 5.f, t,
          racer->transform()->position(), 0.25f, &fault, "the racer");
    for (hr::Transform* child : spawner->enemyRoot->children()) {
      Enemy* e = child->GetComponent<Enemy>();
      if (!e) continue;
      // Past the last waypoint the road ends in the snow wall: meeting it is the end.
      bool racing = e->startMove && !e->isDie && !e->getScoreBoard && !e->isFinish && e->curWayIndex < last &&
                    e->moveSpeed >= 5.f;
      watch(theirs[e->id], racing, t, child->position(), 0.25f, &fault, "opponent " + std::to_string(e->id));
    }
  }
  EXPECT_EQ(fault, "");
  EXPECT_TRUE(racer->startMove);
  EXPECT_LT(mine.worst, 1e9f) << "the racer never raced";
}

// The first two are the ways a racer froze: pressed into the left rail where the practice
// run's snow mount meets it, and on the road in the shortest physics steps.
const Case kCases[] = {
    {"PracticeHeldLeft", "practice.json", "drag", 2.25, 190, 1, 0.02f, 40},
    {"DefaultAutopilotShortSteps", "default.json", "autopilot", 0, 0, 5, 0.001f, 8},
    {"PracticeHeldLeftLater", "practice.json", "drag", 5.75, 190, 2, 0.02f, 40},
    {"PracticeFullLeftLongSteps", "practice.json", "drag", 3.0, 20, 2, 0.05f, 40},
    {"PracticeHeldRight", "practice.json", "drag", 2.25, 350, 1, 0.02f, 40},
    {"PracticeAutopilot", "practice.json", "autopilot", 0, 0, 3, 0.005f, 50},
    {"DefaultHeldLeft", "default.json", "drag", 2.0, 190, 2, 0.02f, 40},
    {"DefaultFullRight", "default.json", "drag", 4.0, 520, 3, 0.02f, 40},
    {"DefaultAutopilotLongSteps", "default.json", "autopilot", 0, 0, 4, 0.05f, 70},
};

INSTANTIATE_TEST_SUITE_P(Table, RacerProgress, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
