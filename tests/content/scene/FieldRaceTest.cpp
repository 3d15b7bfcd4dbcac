// Whole races with the field: the autopilot on the default level, a few seeds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/autopilot/Autopilot.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "content/level/LevelFile.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyCollider.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"

using hr::Vector3;

namespace {

struct RaceStats {
  std::set<int> ranks;
  int knockouts = 0;
  int spawned = 0;
  int belowRoad = 0;   // living opponents found under the road surface
  int lostTrack = 0;   // opponents with no road under them for two seconds on end
  int stuck = 0;       // opponents pressing on without moving for two seconds on end (a rail)
};

// The road surface at `p`'s place seen from `above` units over it: from high up, so a racer
// sunk into or under the road finds it over its head.
bool roadUnder(Vector3 p, float& y, float above = 6.f) {
  hr::RaycastHit hit;
  if (!hr::Physics::Raycast(p + Vector3(0, above, 0), Vector3::down(), hit, above + 40.f,
                            hr::LayerMask::GetMask("Road")))
    return false;
  y = hit.point.y;
  return true;
}

// A headless engine with the modules a race needs, on the race scene of `level` (the default
// level when none).
std::unique_ptr<hr::Engine> raceScene(std::optional<LevelData> level = std::nullopt, uint64_t seed = 1) {
  hr::EngineConfig cfg;
  cfg.seed = seed;
  auto engine = std::make_unique<hr::Engine>(cfg);
  hr::PhysicsWorld::of(*engine);
  hr::TweenModule::Of(*engine);
  engine->addModule<hr::UiModule>(*engine);
  RegisterGameScenes(*engine, std::move(level));
  EXPECT_TRUE(engine->loadSceneNow("MainScene"));
  return engine;
}

RaceStats race(uint64_t seed, float seconds) {
  auto owner = raceScene(std::nullopt, seed);
  hr::Engine& engine = *owner;
  engine.input().addSource(std::make_shared<Autopilot>(engine));
  PlayerSystem* racer = PlayerSystem::S();
  EnemySpawner* spawner = EnemySpawner::S();

  struct Watch {
    Vector3 last;
    float offRoad = 0.f, still = 0.f;
    bool lost = false, stuck = false;
  };
  std::map<int, Watch> watch;
  const int last = spawner->wayPoint->childCount() - 1;
  RaceStats out;
  const float frame = 1.f / 60.f;
  // Until the race ends: the racer's death, or the reload that follows a claimed win.
  for (int f = 0; f < static_cast<int>(seconds * 60.f) && !racer->IsDie() && engine.loadingScene().empty(); ++f) {
    engine.frame(frame);
    out.ranks.insert(racer->curRank);
    if (f % 6) continue;
    const float dt = 6 * frame;
    for (hr::Transform* child : spawner->enemyRoot->children()) {
      Enemy* e = child->GetComponent<Enemy>();
      if (!e || e->isDie || !e->startMove) continue;
      Watch& w = watch[e->id];
      Vector3 p = child->position();
      float y = 0.f;
      bool flying = e->getJump || e->inJump;
      bool on = roadUnder(p, y);
      w.offRoad = (on || flying) ? 0.f : w.offRoad + dt;
      if (w.offRoad > 2.f && !w.lost) w.lost = true, ++out.lostTrack;
      // Past the last waypoint the road ends in the snow wall: meeting it is no fault.
      bool pressing = e->moveSpeed > 15.f && !flying && !e->getScoreBoard && !e->isFinish && e->curWayIndex < last;
      w.still = pressing && Vector3::Distance(p, w.last) < e->moveSpeed * dt * 0.25f ? w.still + dt : 0.f;
      if (w.still > 2.f && !w.stuck) w.stuck = true, ++out.stuck;
      w.last = p;
    }
  }
  for (hr::Transform* child : spawner->enemyRoot->children()) {
    Enemy* e = child->GetComponent<Enemy>();
    float y = 0.f;
    if (e && !e->isDie && roadUnder(child->position(), y, 60.f) && child->position().y < y - 0.1f) ++out.belowRoad;
  }
  out.knockouts = spawner->allBeHitNum;
  out.spawned = spawner->idSort - 1;
  return out;
}

// The scene's field: the start grid the level asks for around and ahead of the racer, the
// seven colours and markers, and templates that become rag-dolls.
TEST(FieldScene, TheStartGridColoursAndTemplatesAreThere) {
  LevelLoad load = LoadLevelFile(DefaultLevelPath());
  ASSERT_TRUE(load.level) << load.error;
  for (int n : {8, 3, 0}) {
    SCOPED_TRACE(n);
    LevelData level = *load.level;
    level.opponents = n;
    auto owner = raceScene(level);
    hr::Engine& engine = *owner;
    // The racer reads its rank before the opponents report in a frame: the second one has it.
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);
    EnemySpawner* spawner = EnemySpawner::S();
    PlayerSystem* racer = PlayerSystem::S();
    ASSERT_EQ(spawner->enemyRoot->childCount(), n);
    ASSERT_EQ(spawner->allMats.size(), 7u);
    ASSERT_EQ(spawner->allSprites.size(), 7u);
    ASSERT_GE(spawner->enemyPrefabs.size(), 2u);
    EXPECT_EQ(spawner->idSort, n + 1);
    int ahead = 0;
    for (hr::Transform* child : spawner->enemyRoot->children()) {
      Enemy* e = child->GetComponent<Enemy>();
      ASSERT_TRUE(e);
      EXPECT_FALSE(e->startMove);  // waiting for the start
      float y = 0.f;
      ASSERT_TRUE(roadUnder(child->position(), y));
      EXPECT_NEAR(child->position().y - y, e->cc->height() * 0.5f, 0.3f);
      EXPECT_LT(Vector3::Distance(child->position(), racer->transform()->position()), 40.f);
      ahead += child->position().z > racer->transform()->position().z;
      ASSERT_NE(e->enemyType, EnemyType::None);
      const auto colour = spawner->allMats[static_cast<size_t>(e->enemyType)];
      for (auto& r : e->renders) EXPECT_EQ(r->sharedMaterial(), colour);
      EXPECT_EQ(e->typeFlag->GetComponent<hr::SpriteRenderer>()->sprite,
                spawner->allSprites[static_cast<size_t>(e->enemyType)]);
    }
    if (n >= 3) {
      EXPECT_GT(ahead, 0);
      EXPECT_EQ(racer->curRank, ahead + 1);
    }
  }
}

TEST(FieldScene, EachTemplateIsARagDollWithItsTriggerAndADummy) {
  auto owner = raceScene();
  hr::Engine& engine = *owner;
  ASSERT_TRUE(engine.loadSceneNow("MainScene"));  // a second race: its templates replace the first's
  int templates = 0;
  for (auto& go : engine.objects()) templates += go->isTemplate() && go->GetComponent<Enemy>();
  EXPECT_EQ(templates, 2);
  bool stopZone = false;
  for (auto& go : engine.objects()) stopZone |= go->tag() == "StopSpawnEnemy";
  EXPECT_TRUE(stopZone);
  for (auto& prefab : EnemySpawner::S()->enemyPrefabs) {
    SCOPED_TRACE(prefab->name());
    ASSERT_TRUE(prefab->isTemplate());
    Enemy* e = prefab->GetComponent<Enemy>();
    ASSERT_TRUE(e && e->cc && e->anim && e->au && e->body && e->head && e->typeFlag && e->rayPoint && e->exploPoint);
    EXPECT_FALSE(e->dieClips.empty());
    EXPECT_GE(e->renders.size(), 1u);
    auto parts = e->body->gameObject()->GetComponentsInChildren<hr::Rigidbody>(true);
    EXPECT_GE(parts.size(), 2u);
    for (hr::Rigidbody* rb : parts) {
      EXPECT_TRUE(rb->isKinematic());
      EXPECT_TRUE(rb->GetComponent<hr::Collider>()->isTrigger());
    }
    int relays = 0, dummies = 0;
    for (EnemyCollider* c : prefab->GetComponentsInChildren<EnemyCollider>(true)) {
      ++relays;
      EXPECT_EQ(c->enemy.get(), e);
      EXPECT_EQ(c->gameObject()->tag(), "Enemy");
      EXPECT_TRUE(c->GetComponent<hr::Collider>()->isTrigger());
    }
    for (hr::Transform* t : e->body->gameObject()->GetComponentsInChildren<hr::Transform>(true))
      if (t->name().find("Dummy") != std::string::npos) {
        ++dummies;
        EXPECT_FALSE(t->GetComponent<hr::Rigidbody>()) << "a Dummy part stays put";
      }
    EXPECT_EQ(relays, 1);
    EXPECT_GE(dummies, 1);
  }
}

// One race per seed, each its own test so they run side by side.
class FieldRace : public ::testing::TestWithParam<uint64_t> {};

TEST_P(FieldRace, AutopilotRacesThroughTheFieldAndKnocksOpponentsOut) {
  RaceStats s = race(GetParam(), 70.f);
  SCOPED_TRACE(std::to_string(s.ranks.size()) + " ranks, " + std::to_string(s.knockouts) + " knock-outs of " +
               std::to_string(s.spawned) + " opponents");
  EXPECT_GE(s.ranks.size(), 3u);
  EXPECT_GT(s.knockouts, 0);
  EXPECT_EQ(s.belowRoad, 0);
  EXPECT_EQ(s.lostTrack, 0);
  EXPECT_EQ(s.stuck, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FieldRace, ::testing::Values(1u, 2u, 3u));

}  // namespace
