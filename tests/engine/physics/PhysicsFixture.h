/*
 * Gives the physics tests one engine per test, helpers that build boxes, controllers and roads,
 * and a log of trigger messages. A test places its objects, attaches a step function where
 * something must move, and calls steps() to run the engine by fixed steps. Objects passed to
 * listen() append to the shared events vector, which count() then searches. The road mesh comes
 * with its centre line, so a test can compare positions against it.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace hr::test {

struct TriggerEvent {
  std::string self, other;
  bool enter;
  long step;
};

// Records every trigger event its object receives into a shared log.
class TriggerLog : public Behaviour {
  HR_COMPONENT(TriggerLog)

 public:
  // Not owned; left null, events are dropped but onEnter still runs.
  std::vector<TriggerEvent>* log = nullptr;
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    if (log) log->push_back({name(), other.name(), true, gameObject()->engine().physicsSteps()});
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    if (log) log->push_back({name(), other.name(), false, gameObject()->engine().physicsSteps()});
  }
};

// Runs a function in every FixedUpdate, as game code would.
class StepDriver : public Behaviour {
  HR_COMPONENT(StepDriver)

 public:
  std::function<void()> step;
  void FixedUpdate() override {
    if (step) step();
  }
};

// A banked road that curves while it runs downhill toward +Z, with its centre line.
struct RoadPath {
  // Filled in step by buildBankedRoad, so index i means the same station in all four vectors.
  std::vector<Vector3> centre, tangent, up, side;  // per station
  float width = 12.f;
};

// Appends to the path's vectors and reads its width, so pass a path whose vectors are still empty.
inline std::shared_ptr<Mesh> buildBankedRoad(RoadPath& path, int stations, float spacing, float turnPerStation,
                                             float slopeDeg, float bankDeg) {
  auto mesh = std::make_shared<Mesh>();
  Vector3 p(0.f, 0.f, -10.f);
  float heading = 0.f;
  // The ease factor is 0 up to station 10, 0.5 at station 20 and 1 from station 30 on.
  for (int i = 0; i < stations; ++i) {
    // Straight and flat for the first stations, then the curve, slope and bank ease in.
    float ease = std::min(1.f, std::max(0.f, (static_cast<float>(i) - 10.f) / 20.f));
    float h = heading * 3.14159265f / 180.f;
    float s = slopeDeg * ease * 3.14159265f / 180.f;
    Vector3 fwd(std::sin(h) * std::cos(s), -std::sin(s), std::cos(h) * std::cos(s));
    Vector3 flatRight(std::cos(h), 0.f, -std::sin(h));
    // Takes the sign of the turn, so left and right curves mirror each other.
    Quaternion bank = Quaternion::AngleAxis(bankDeg * ease * (turnPerStation >= 0 ? 1.f : -1.f), fwd);
    Vector3 right = bank * flatRight;
    Vector3 up = Vector3::Cross(fwd, right).normalized();
    path.centre.push_back(p);
    path.tangent.push_back(fwd);
    path.up.push_back(up);
    path.side.push_back(right);
    mesh->vertices.push_back(p - right * (path.width * 0.5f));
    mesh->vertices.push_back(p + right * (path.width * 0.5f));
    // Moves on along the current tangent before the heading changes, so centre[i + 1] - centre[i]
    // is tangent[i] * spacing.
    p += fwd * spacing;
    heading += turnPerStation * ease;
  }
  for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(stations); ++i) {
    // Station i owns vertices 2i (left) and 2i + 1 (right). Both triangles wind so that (c - a) x
    // (b - a), forward cross right, points along the road's up vector.
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
  }
  mesh->RecalculateNormals();
  mesh->MarkChanged();
  return mesh;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // googletest constructs a new fixture for each test, so engine and log start fresh.
  Engine engine;
  std::vector<TriggerEvent> events;
  const int roadLayer = LayerMask::NameToLayer("Road");

  GameObject* box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    auto* c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    c->set_isTrigger(trigger);
    return go;
  }
  CharacterController* controller(const std::string& name, Vector3 pos, float radius = 0.5f, float height = 2.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    auto* cc = go->AddComponent<CharacterController>();
    cc->set_radius(radius);
    cc->set_height(height);
    return cc;
  }
  TriggerLog* listen(GameObject* go) {
    auto* l = go->AddComponent<TriggerLog>();
    l->log = &events;
    return l;
  }
  GameObject* road(RoadPath& path, int stations = 200, float spacing = 3.f, float turn = 0.6f, float slope = 12.f,
                   float bank = 15.f) {
    GameObject* go = GameObject::Create("Road");
    go->set_layer(roadLayer);
    go->AddComponent<MeshCollider>()->set_sharedMesh(buildBankedRoad(path, stations, spacing, turn, slope, bank));
    return go;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.fixedStep();
  }
  int count(const std::string& self, const std::string& other, bool enter) const {
    int n = 0;
    // Each match adds 1, so a repeated message shows up as 2.
    for (auto& e : events) n += e.self == self && e.other == other && e.enter == enter;
    return n;
  }
};

}  // namespace hr::test
