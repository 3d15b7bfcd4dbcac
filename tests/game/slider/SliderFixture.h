#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/slider/CameraCtl2.h"
#include "game/slider/PlayerCtl.h"
#include "game/track/WaypointScript.h"

// A small tube ride: a flat floor on the "Road" layer, a straight line of waypoints toward +Z
// every 4 units (right axis along +Z, forward axis up), the racer's root at the origin facing
// +Z with its body and a probe point 1 unit over the body, and the camera rig with its camera
// and the four anchors. Frames are 1/50 s.
struct SliderFixture : ::testing::Test {
  static constexpr float kDt = 0.02f;
  static constexpr int kWaypoints = 30;

  hr::Engine engine;
  hr::Transform* floor = nullptr;
  WaypointScript* list = nullptr;
  hr::Transform* root = nullptr;
  PlayerCtl* pc = nullptr;
  hr::Transform* body = nullptr;
  hr::Transform* ray = nullptr;
  hr::Transform* rig = nullptr;
  CameraCtl2* cam = nullptr;
  hr::Transform* idlePos = nullptr;
  hr::Transform* idleFollow = nullptr;
  hr::Transform* sliderL = nullptr;
  hr::Transform* sliderR = nullptr;

  SliderFixture() {
    engine.time().fixedDeltaTime = kDt;
    hr::GameObject* road = hr::GameObject::Create("Floor");
    road->set_layer(hr::LayerMask::NameToLayer("Road"));
    floor = road->transform();
    floor->set_position({0, -0.5f, 50});
    road->AddComponent<hr::BoxCollider>()->set_size({40, 1, 200});

    hr::GameObject* wp = hr::GameObject::Create("WayPoints");
    list = wp->AddComponent<WaypointScript>();
    for (int i = 0; i < kWaypoints; ++i) {
      hr::Transform* p = hr::GameObject::Create("P" + std::to_string(i))->transform();
      p->SetParent(wp->transform(), false);
      placeWaypoint(p, {0, 0, 4.f * (i + 1)}, {0, 0, 1});
      list->points.emplace_back(p);
    }

    rig = hr::GameObject::Create("CameraRig")->transform();
    hr::GameObject* camGo = hr::GameObject::Create("Main Camera");
    camGo->transform()->SetParent(rig, false);
    cam = camGo->AddComponent<CameraCtl2>();

    hr::GameObject* racer = hr::GameObject::Create("Racer");
    root = racer->transform();
    pc = racer->AddComponent<PlayerCtl>();
    body = child(root, "Body", {});
    ray = child(body, "RayPoint", {0, 1, 0});
    idleFollow = child(root, "IdlePosFollow", {0, 3, -8});
    idlePos = hr::GameObject::Create("IdlePos")->transform();
    idlePos->SetPositionAndRotation({0, 3, -8}, hr::Quaternion::Euler(15, 0, 0));
    sliderL = hr::GameObject::Create("SliderPosL")->transform();
    sliderL->SetPositionAndRotation({-4, 2, -6}, hr::Quaternion::Euler(10, 30, 0));
    sliderR = hr::GameObject::Create("SliderPosR")->transform();
    sliderR->SetPositionAndRotation({4, 2, -6}, hr::Quaternion::Euler(10, -30, 0));
    cam->IdlePos = idlePos;
    cam->IdlePosFollow = idleFollow;
    cam->SliderPosL = sliderL;
    cam->SliderPosR = sliderR;

    pc->cameraCtl = cam;
    pc->body = body;
    pc->rayPoint = ray;
  }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // A tagged volume for the contact rows, away from everything else.
  hr::Collider* volume(const std::string& tag) {
    hr::GameObject* g = hr::GameObject::Create(tag);
    g->set_tag(tag);
    g->transform()->set_position({0, -100, 0});
    auto* box = g->AddComponent<hr::BoxCollider>();
    box->set_isTrigger(true);
    return box;
  }
  static void placeWaypoint(hr::Transform* t, hr::Vector3 pos, hr::Vector3 along) {
    const hr::Vector3 up = hr::Vector3::up();
    t->SetPositionAndRotation(pos, hr::Quaternion::LookRotation(up, hr::Vector3::Cross(up, along)));
  }
  static hr::Transform* child(hr::Transform* parent, const std::string& name, hr::Vector3 local) {
    hr::Transform* t = hr::GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->set_localPosition(local);
    return t;
  }
};
