// One physics step with N racers on a long downhill road: every racer moves its capsule
// controller and casts its ground ray, then the world steps and hands out trigger events
// (each racer carries a trigger volume that hears its zones; zones lie across the road every
// 20 units).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace hr;

constexpr float kSpacing = 3.f;
constexpr int kStations = 3000;
constexpr float kWidth = 40.f;
constexpr float kSlope = 0.12f;  // drop per unit forward

// A gently winding downhill road toward +Z, with a little bank.
std::shared_ptr<Mesh> longRoad() {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i < kStations; ++i) {
    float z = static_cast<float>(i) * kSpacing;
    float x = 30.f * std::sin(z / 400.f);
    float y = -kSlope * z;
    float bank = 0.06f * std::cos(z / 400.f) * kWidth * 0.5f;
    m->vertices.push_back({x - kWidth * 0.5f, y - bank, z});
    m->vertices.push_back({x + kWidth * 0.5f, y + bank, z});
  }
  for (uint32_t i = 0; i + 1 < kStations; ++i) {
    uint32_t a = 2 * i;
    m->indices.insert(m->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  m->MarkChanged();
  return m;
}

Vector3 roadCentre(float z) { return {30.f * std::sin(z / 400.f), -kSlope * z, z}; }
// The road's surface `across` units right of the centre line, where the bank lifts or drops it.
Vector3 roadPoint(float z, float across) {
  float bank = 0.06f * std::cos(z / 400.f) * kWidth * 0.5f;
  return roadCentre(z) + Vector3(across, bank * across / (kWidth * 0.5f), 0.f);
}

// A racer's volume hears its zones, as the game's racers do (pairs nobody hears are not tested).
class Volume : public Behaviour {
  HR_COMPONENT(Volume)

 public:
  long entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

class Field : public Behaviour {
  HR_COMPONENT(Field)

 public:
  std::vector<CharacterController*> racers;
  int roadMask = 0;
  long hits = 0;
  void FixedUpdate() override {
    const float dt = 0.02f, speed = 80.f;
    for (CharacterController* cc : racers) {
      Transform* t = cc->transform();
      Vector3 p = t->position();
      if (p.z > (kStations - 20) * kSpacing) {  // end of the road: back to the top
        t->set_position(roadPoint(20.f, p.x - roadCentre(p.z).x) + Vector3(0.f, 1.f, 0.f));
        p = t->position();
      }
      // Each keeps its lane: aims along the surface at its own distance from the centre line.
      Vector3 ahead = roadPoint(p.z + 10.f, p.x - roadCentre(p.z).x) + Vector3(0.f, 1.f, 0.f);
      Vector3 dir = (ahead - p).normalized();
      cc->Move(dir * (speed * dt) + Vector3(0.f, -2.f * dt, 0.f));
      RaycastHit hit;
      hits += Physics::Raycast(p + Vector3(0, 0.5f, 0), Vector3::down(), hit, 5.f, roadMask);
    }
  }
};

// Apart from the settling steps, so a profiler can count the measured steps alone.
[[gnu::noinline]] void measuredStep(Engine& engine) {
  engine.fixedStep();
  benchmark::ClobberMemory();
}

void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  GameObject* road = GameObject::Create("Road");
  road->set_layer(LayerMask::NameToLayer("Road"));
  road->AddComponent<MeshCollider>()->set_sharedMesh(longRoad());
  for (float z = 40.f; z < (kStations - 10) * kSpacing; z += 20.f) {
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->set_position(roadCentre(z) + Vector3(0, 1, 0));
    auto* b = zone->AddComponent<BoxCollider>();
    b->set_size({kWidth, 3.f, 1.f});
    b->set_isTrigger(true);
  }
  GameObject* fieldGo = GameObject::Create("Field");
  auto* field = fieldGo->AddComponent<Field>();
  field->roadMask = LayerMask::GetMask("Road");
  const int lanes = 10;
  for (int i = 0; i < n; ++i) {
    float z = 20.f + static_cast<float>(i / lanes) * 6.f;
    float x = (static_cast<float>(i % lanes) - (lanes - 1) * 0.5f) * 3.5f;
    GameObject* go = GameObject::Create("Racer");
    go->transform()->set_position(roadPoint(z, x) + Vector3(0.f, 1.f, 0.f));  // just above the surface
    auto* cc = go->AddComponent<CharacterController>();
    cc->set_radius(0.5f);
    cc->set_height(1.6f);
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(go->transform(), false);
    auto* s = body->AddComponent<SphereCollider>();
    s->set_radius(0.7f);
    s->set_isTrigger(true);
    body->AddComponent<Volume>();
    field->racers.push_back(cc);
  }
  for (int i = 0; i < 50; ++i) engine.fixedStep();  // settle onto the road
  for (auto _ : state) measuredStep(engine);
  state.SetComplexityN(n);
  state.counters["per_racer"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["trigger_pairs"] = static_cast<double>(PhysicsWorld::current().triggerPairCount());
  state.counters["ground_hit_ratio"] =
      static_cast<double>(field->hits) / static_cast<double>(n) / static_cast<double>(state.iterations() + 50);
}

BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
