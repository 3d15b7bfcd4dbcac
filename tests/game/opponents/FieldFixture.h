#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyCollider.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"
#include "game/ui/UIManager.h"

// A flat road on the "Road" layer under a straight line of 200 waypoints toward +Z every 4
// units from z = 0 (each 1 unit over the road), the player's racer at the origin, the
// spawner over the waypoints with its root for opponents, and the knock-out counter.
// Opponents are built as the game builds them: a capsule controller, a body whose ball is a
// kinematic rag-doll part carrying the trigger volume and its relay, and a ray point.
// Steps are single fixed steps of 0.02 s; frames of length 0 run the per-frame logic only.
struct FieldFixture : ::testing::Test {
  static constexpr float kDt = 0.02f;
  static constexpr int kWaypoints = 200;

  hr::Engine engine;
  hr::Transform* waypoints = nullptr;
  PlayerSystem* player = nullptr;
  EnemySpawner* spawner = nullptr;
  hr::Transform* root = nullptr;
  hr::GameObject* killShow = nullptr;

  FieldFixture() {
    engine.time().fixedDeltaTime = kDt;
    hr::GameObject* road = hr::GameObject::Create("Road");
    road->set_tag("Road");
    road->set_layer(hr::LayerMask::NameToLayer("Road"));
    road->transform()->set_position({0, -0.5f, 390});
    road->AddComponent<hr::BoxCollider>()->set_size({60, 1, 820});

    hr::GameObject* wp = hr::GameObject::Create("WayPoints");
    waypoints = wp->transform();
    auto* list = wp->AddComponent<WaypointScript>();
    for (int i = 0; i < kWaypoints; ++i) {
      hr::Transform* p = hr::GameObject::Create("P" + std::to_string(i))->transform();
      p->SetParent(waypoints, false);
      // Right axis along +Z, forward axis up: the waypoint convention on a level road.
      p->SetPositionAndRotation({0, 1, 4.f * i}, hr::Quaternion::LookRotation(hr::Vector3::up(), {1, 0, 0}));
      list->points.emplace_back(p);
    }
    player = hr::GameObject::Create("Racer")->AddComponent<PlayerSystem>();
    player->transform()->set_position({0, 1, 0});
    player->wayPoint = waypoints;
    player->curWayIndex = 1;
    root = hr::GameObject::Create("Enemies")->transform();
    hr::GameObject* mgr = hr::GameObject::Create("Spawner");
    spawner = mgr->AddComponent<EnemySpawner>();
    spawner->enemyRoot = root;
    spawner->player = player;
    spawner->wayPoint = waypoints;
    killShow = hr::GameObject::Create("KillShow");
    killShow->SetActive(false);
    UIManager::S()->killTransform = killShow->transform();
  }

  // An opponent under `parent` (the root by default) at `pos`, turned `yaw` degrees.
  Enemy* opponent(hr::Vector3 pos, float yaw = 0.f, hr::Transform* parent = nullptr) {
    hr::GameObject* go = hr::GameObject::Create("Opponent");
    go->transform()->SetParent(parent ? parent : root, false);
    go->transform()->SetPositionAndRotation(pos, hr::Quaternion::Euler(0, yaw, 0));
    auto* cc = go->AddComponent<hr::CharacterController>();
    cc->set_radius(0.9f);
    cc->set_height(1.8f);
    auto* e = go->AddComponent<Enemy>();
    hr::Transform* body = child(go->transform(), "Body", {});
    e->anim = body->gameObject()->AddComponent<hr::Animator>();
    hr::Transform* ball = child(body, "Ball", {});
    part(ball, 0.9f);
    hr::Transform* volume = child(ball, "Volume", {});
    auto* s = volume->gameObject()->AddComponent<hr::SphereCollider>();
    s->set_radius(1.05f);
    s->set_isTrigger(true);
    volume->gameObject()->set_tag("Enemy");
    volume->gameObject()->AddComponent<EnemyCollider>()->enemy = e;
    e->body = body;
    e->cc = cc;
    e->rayPoint = child(go->transform(), "RayPoint", {0, 0.3f, 0});
    e->exploPoint = child(go->transform(), "ExploPoint", {0, -0.6f, -0.8f});
    return e;
  }
  // A rag-doll part: a kinematic body with a trigger sphere.
  static hr::Rigidbody* part(hr::Transform* t, float radius, float mass = 8.f) {
    auto* s = t->gameObject()->AddComponent<hr::SphereCollider>();
    s->set_radius(radius);
    s->set_isTrigger(true);
    auto* rb = t->gameObject()->AddComponent<hr::Rigidbody>();
    rb->set_mass(mass);
    rb->set_isKinematic(true);
    return rb;
  }
  static hr::Transform* child(hr::Transform* parent, const std::string& name, hr::Vector3 local) {
    hr::Transform* t = hr::GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->set_localPosition(local);
    return t;
  }
  // A trigger volume with a tag, far from everything so that only direct calls reach it.
  static hr::Collider* volume(const std::string& tag, const std::string& name = "", hr::Vector3 at = {500, 500, 500}) {
    hr::GameObject* go = hr::GameObject::Create(name.empty() ? tag + "Volume" : name);
    go->set_tag(tag);
    go->transform()->set_position(at);
    auto* box = go->AddComponent<hr::BoxCollider>();
    box->set_isTrigger(true);
    return box;
  }
  hr::Transform* point(int i) { return waypoints->GetChild(i); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.fixedStep();
  }
  void frameOnly() { engine.frame(0.0); }
  // Frames of game time, so that steps, tweens and delayed calls come due.
  void run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.frame(kDt);
  }
};
