// The field of opponents. BM_RaceWithField: the default race with its whole field, headless,
// raced by the autopilot for a minute of game time, through the reloads that end its races;
// racer_s_per_cpu_s is the racer-seconds simulated (the player, the living opponents and the
// cars, step by step, as the result object's `racers` counts them) per second of CPU.
// BM_OpponentStep: the opponents' own step alone (waypoints, heading, ground ray, controller
// move) with 10, 100 and 1000 of them racing down the default track; per_opponent is the
// time of one opponent's step.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "app/EngineSetup.h"
#include "content/autopilot/Autopilot.h"
#include "content/run/RunHooks.h"
#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"

namespace {

std::unique_ptr<hr::Engine> raceEngine(uint64_t seed) {
  hr::EngineConfig cfg;
  cfg.seed = seed;
  auto engine = std::make_unique<hr::Engine>(cfg);
  hr::app::AddEngineModules(*engine);
  RegisterGameScenes(*engine);
  engine->loadSceneNow("MainScene");
  return engine;
}

void BM_RaceWithField(benchmark::State& state) {
  double racerSeconds = 0, cpuSeconds = 0, gameSeconds = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = raceEngine(seed++);
    engine->input().addSource(std::make_shared<Autopilot>(*engine));
    // Everything is read through the engine's hooks: a lost race reloads the scene, and
    // whatever this kept of the old one would be gone.
    hr::RunHooks& hooks = hr::RunHooks::of(*engine);
    const double before = hooks.runRacerSeconds(), game0 = engine->time().time;
    state.ResumeTiming();
    std::clock_t start = std::clock();
    for (int f = 0; f < 60 * 60; ++f) engine->frame(1.0 / 60.0);
    cpuSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    racerSeconds += hooks.runRacerSeconds() - before;
    gameSeconds += engine->time().time - game0;
  }
  state.counters["racer_s_per_cpu_s"] = racerSeconds / cpuSeconds;
  state.counters["times_real_time"] = gameSeconds / cpuSeconds;
  state.counters["mean_racers"] = racerSeconds / gameSeconds;
}
BENCHMARK(BM_RaceWithField)->Iterations(2)->Unit(benchmark::kSecond);

// Puts the field on the track: the start grid goes, N opponents race in lanes spread along the
// first part of the road, spawning stays off.
std::vector<Enemy*> field(hr::Engine& engine, int n) {
  EnemySpawner* spawner = EnemySpawner::S();
  spawner->canSpawn = false;
  for (hr::Transform* child : spawner->enemyRoot->children()) hr::Destroy(child->gameObject());
  engine.frame(0.0);
  auto& points = WaypointScript::S()->points;
  std::vector<Enemy*> out;
  for (int i = 0; i < n; ++i) {
    hr::GameObject* prefab = spawner->enemyPrefabs[static_cast<size_t>(i) % spawner->enemyPrefabs.size()];
    hr::GameObject* go = hr::Instantiate(prefab, spawner->enemyRoot);
    Enemy* e = go->GetComponent<Enemy>();
    out.push_back(e);
  }
  engine.frame(0.0);  // their Start
  auto place = [&points](Enemy* e, int i) {
    hr::Transform* w = points[static_cast<size_t>(10 + (i / 5) % 300)];
    hr::Vector3 across = hr::Vector3::Cross(w->forward(), w->right()).normalized();
    e->transform()->SetPositionAndRotation(w->position() + across * (static_cast<float>(i % 5) * 2.5f - 5.f),
                                           hr::Quaternion::LookRotation(w->right(), w->forward()));
    e->curWayIndex = 11 + (i / 5) % 300;
    e->startMove = true;
    e->moveSpeed = e->maxMoveSpeed = 30.f;
  };
  for (int i = 0; i < n; ++i) place(out[static_cast<size_t>(i)], i);
  return out;
}

void BM_OpponentStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto engine = raceEngine(1);
  std::vector<Enemy*> opponents = field(*engine, n);
  engine->fixedStep();  // colliders placed
  engine->time().deltaTime = engine->time().fixedDeltaTime;
  long steps = 0;
  for (auto _ : state) {
    for (Enemy* e : opponents) e->FixedUpdate();
    // Back to the top before the field reaches the end of the road.
    if (++steps % 600 == 0) {
      state.PauseTiming();
      opponents = field(*engine, n);
      engine->fixedStep();
      state.ResumeTiming();
    }
  }
  state.SetComplexityN(n);
  state.counters["per_opponent"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpponentStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
