#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/CameraShaker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/camera/Blur.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/track/WaypointScript.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"

// A small race scene: a flat road on the "Road" layer, a straight line of waypoints toward
// +Z every 4 units, the racer at the origin facing +Z with its body, ray point and camera
// anchors, the camera rig with its follow camera, blur and shaker, and the managers.
// Steps are single fixed steps of 0.02 s; frames of length 0 run the per-frame logic only.
struct RacerFixture : ::testing::Test {
  static constexpr float kDt = 0.02f;

  hr::Engine engine;
  hr::GameObject* racer = nullptr;
  PlayerSystem* ps = nullptr;
  hr::Transform* body = nullptr;
  hr::Animator* anim = nullptr;
  hr::Transform* idlePos = nullptr;
  hr::Transform* idleStandard = nullptr;
  hr::Transform* jumpPos = nullptr;
  hr::Transform* flipPos = nullptr;
  hr::Transform* rig = nullptr;
  hr::Camera* camera = nullptr;
  CameraCtl* cam = nullptr;
  Blur* blur = nullptr;
  hr::Transform* waypoints = nullptr;
  UIManager* ui = nullptr;
  SoundManager* sound = nullptr;
  EnemySpawner* spawner = nullptr;

  RacerFixture() {
    engine.time().fixedDeltaTime = kDt;
    hr::Haptics::Clear();

    hr::GameObject* road = hr::GameObject::Create("Road");
    road->set_tag("Road");
    road->set_layer(hr::LayerMask::NameToLayer("Road"));
    road->transform()->set_position({0, -0.5f, 200});
    road->AddComponent<hr::BoxCollider>()->set_size({800, 1, 800});

    hr::GameObject* wp = hr::GameObject::Create("WayPoints");
    waypoints = wp->transform();
    auto* list = wp->AddComponent<WaypointScript>();
    for (int i = 0; i < 100; ++i) {
      hr::GameObject* p = hr::GameObject::Create("P" + std::to_string(i));
      p->transform()->SetParent(waypoints, false);
      placeWaypoint(p->transform(), {0, 0, 4.f * (i + 1)}, {0, 0, 1});
      list->points.emplace_back(p->transform());
    }

    hr::GameObject* rigGo = hr::GameObject::Create("CameraRig");
    rig = rigGo->transform();
    hr::GameObject* camGo = hr::GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->SetParent(rig, false);
    camera = camGo->AddComponent<hr::Camera>();
    camera->fieldOfView = 90.f;
    camGo->AddComponent<hr::CameraShaker>();
    blur = camGo->AddComponent<Blur>();
    cam = camGo->AddComponent<CameraCtl>();
    cam->blur = blur;

    racer = hr::GameObject::Create("Racer");
    racer->transform()->set_position({0, 1.f, 0});
    auto* cc = racer->AddComponent<hr::CharacterController>();
    cc->set_center({0, 0, 0});
    cc->set_height(2.f);
    ps = racer->AddComponent<PlayerSystem>();
    hr::GameObject* bodyGo = hr::GameObject::Create("Body");
    body = bodyGo->transform();
    body->SetParent(racer->transform(), false);
    anim = bodyGo->AddComponent<hr::Animator>();
    hr::Transform* ray = child(racer->transform(), "RayPoint", {0, 0.5f, 0});
    hr::Transform* anchors = child(racer->transform(), "Anchors", {});
    idleStandard = child(anchors, "idlePos_Standard", {0, 3, -6});
    idlePos = child(anchors, "idlePos", {0, 3, -6});
    jumpPos = child(anchors, "jumpPos", {0, 6, -10});
    flipPos = child(anchors, "flipPos", {4, 5, -8});
    cam->idlePos = idlePos;
    cam->idlePos_Standard = idleStandard;
    cam->jumpPos = jumpPos;
    cam->flipPos = flipPos;
    cam->readyPos = child(anchors, "readyPos", {0, 2, 6});
    cam->carPos = child(anchors, "carPos", {0, 8, -12});

    ps->body = body;
    ps->cameraCtl = cam;
    ps->ainm = anim;
    ps->cc = cc;
    ps->wayPoint = waypoints;
    ps->rayPoint = ray;
    ps->moveSpeed = 10.f;
    ps->maxMoveSpeed = 60.f;
    ps->curve = hr::AnimationCurve::Constant(0.f, 180.f, 1.f);
    ps->huangguan = hr::GameObject::Create("Crown");
    ps->huangguan->transform()->SetParent(racer->transform(), false);

    hr::GameObject* mgr = hr::GameObject::Create("Managers");
    sound = mgr->AddComponent<SoundManager>();  // before the UI, which reaches it at creation
    ui = mgr->AddComponent<UIManager>();
    sound->soundSource = mgr->AddComponent<hr::AudioSource>();
    sound->soundSource_roll = mgr->AddComponent<hr::AudioSource>();
    sound->playerHitClip = hr::AudioClip::Create("hit", 4410, 1, 44100);
    sound->playerRollRoadClip = hr::AudioClip::Create("road", 4410, 1, 44100);
    sound->playerRollSnowClip = hr::AudioClip::Create("snow", 4410, 1, 44100);
    sound->playerRollFlyClip = hr::AudioClip::Create("fly", 4410, 1, 44100);
    spawner = mgr->AddComponent<EnemySpawner>();
    spawner->player = ps;
    spawner->wayPoint = waypoints;
  }

  // A waypoint at `pos` whose right axis runs along `along` on a level road.
  static void placeWaypoint(hr::Transform* t, hr::Vector3 pos, hr::Vector3 along) {
    hr::Vector3 n = hr::Vector3::up();
    t->SetPositionAndRotation(pos, hr::Quaternion::LookRotation(n, hr::Vector3::Cross(n, along)));
  }
  static hr::Transform* child(hr::Transform* parent, const std::string& name, hr::Vector3 local) {
    hr::Transform* t = hr::GameObject::Create(name)->transform();
    t->SetParent(parent, false);
    t->set_localPosition(local);
    return t;
  }

  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.fixedStep();
  }
  // The per-frame logic without any physics step.
  void frameOnly() { engine.frame(0.0); }
  void pointer(hr::PointerEvent::Kind kind, hr::Vector2 at) {
    engine.input().push({kind, true, 0, at});
    frameOnly();
  }
  // Frames of game time, so that delayed calls come due.
  void run(float seconds, float frame = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) engine.frame(frame);
  }
  void startRace() {
    frameOnly();  // Start of every component
    ps->StartMove();
  }

  // A trigger volume with a tag, kept far away so that only direct calls reach the racer.
  hr::Collider* volume(const std::string& tag, hr::Vector3 at = {500, 500, 500}) {
    hr::GameObject* go = hr::GameObject::Create(tag + "Volume");
    go->set_tag(tag);
    go->transform()->set_position(at);
    auto* box = go->AddComponent<hr::BoxCollider>();
    box->set_isTrigger(true);
    return box;
  }
  void enter(hr::Collider* c) { ps->TriggerEnter(*c); }
  void leave(hr::Collider* c) { ps->TriggerExit(*c); }

  hr::Vector3 pos() const { return racer->transform()->position(); }
};
