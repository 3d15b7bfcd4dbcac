#include "content/scene/RacerRig.h"

#include <cmath>

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/BandSpin.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerHand.h"
#include "game/player/PlayerHandCollider.h"
#include "game/player/PlayerMoveCtl.h"
#include "game/player/PlayerSystem.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

constexpr float kRadius = 0.9f;
constexpr uint32_t kRacerRed = RacerRig::kColour;

// An effect that waits for the racer to play it.
hr::ParticleSystem* effect(GameObject* go, float rate, hr::ParticleRange life, hr::ParticleRange speed,
                           hr::ParticleRange size, Color from, Color to) {
  auto* p = go->AddComponent<hr::ParticleSystem>();
  p->playOnAwake = false;
  p->rateOverTime = rate;
  p->startLifetime = life;
  p->startSpeed = speed;
  p->startSize = size;
  p->startColor = from;
  p->startColorMax = to;
  p->simulationSpace = hr::ParticleSpace::World;
  p->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  return p;
}

// A piece of the body's rig: a kinematic body with a small trigger sphere (radius in the
// object's own scaled space) that rides along while the racer lives; it turns solid and
// dynamic when the racer is knocked out. Small, so it stays clear of the road.
void breakable(GameObject* go, float radius, float mass, Vector3 centre = {}) {
  auto* s = go->AddComponent<hr::SphereCollider>();
  s->set_radius(radius);
  s->set_center(centre);
  s->set_isTrigger(true);
  auto* rb = go->AddComponent<hr::Rigidbody>();
  rb->set_isKinematic(true);
  rb->set_mass(mass);
  rb->set_drag(0.2f);
}

std::shared_ptr<hr::Mesh> sphere() {
  static auto m = Art::Sphere(24, 16);
  return m;
}

}  // namespace

RacerRig RacerRig::Build(const TrackFrame& start, hr::Transform* wayPoints) {
  RacerRig rig;
  rig.root = Child("Player", nullptr, start.at(0.f, kRadius + 0.1f), start.rotation());
  GameObject* go = rig.root;
  auto* cc = go->AddComponent<hr::CharacterController>();
  cc->set_radius(kRadius);
  cc->set_height(kRadius * 2.f);
  cc->set_stepOffset(0.4f);
  cc->set_slopeLimit(60.f);
  go->AddComponent<PlayerMoveCtl>();
  PlayerSystem* ps = go->AddComponent<PlayerSystem>();
  rig.player = ps;

  // The round character: a red ball with a face, a belly band, a hat and mittens. Each
  // piece rides on a kinematic body that flies off when the racer is knocked out.
  GameObject* body = Child("Body", go->transform());
  auto* ainm = body->AddComponent<hr::Animator>();
  GameObject* ball = MeshChild("Ball", body->transform(), sphere(), Art::Lit(Color::Hex(kRacerRed)), {},
                               Quaternion::identity(), Vector3::one() * (kRadius * 2.f));
  breakable(ball, 0.25f, 4.f);
  // Striped, so its turning shows the roll.
  // White and deep red, wide enough to read as a band round the ball: red and white together
  // are the player's alone (the opponents wear blue, black, green, orange, pink, purple and
  // yellow), so the racer is told from the field at a glance.
  GameObject* band =
      MeshChild("Band", body->transform(), Art::StripedBand(8, Color::Hex(0xf8f9fa), Color::Hex(0xa61e1e)),
                Art::Lit(Color::white()), {}, Quaternion::Euler(0, 0, 90), {kRadius * 2.04f, 0.5f, kRadius * 2.04f});
  breakable(band, 0.2f, 1.5f);
  auto white = Art::Lit(Color::white()), black = Art::Lit(Color::Hex(0x212529));
  GameObject* face = Child("Face", body->transform(), {0, 0.1f, kRadius * 0.8f});
  breakable(face, 0.25f, 1.f);
  for (float side : {-1.f, 1.f}) {
    Vector3 eye{side * 0.32f, 0.2f, kRadius * 0.06f};
    MeshChild("Eye", face->transform(), sphere(), white, eye, Quaternion::identity(), {0.34f, 0.4f, 0.2f});
    MeshChild("Pupil", face->transform(), sphere(), black, eye + Vector3(0, 0, 0.09f), Quaternion::identity(),
              {0.16f, 0.2f, 0.1f});
    MeshChild("Cheek", face->transform(), sphere(), Art::Lit(Color::Hex(0xff6b81)), {side * 0.55f, -0.15f, -0.02f},
              Quaternion::identity(), {0.22f, 0.14f, 0.1f});
  }
  MeshChild("Smile", face->transform(), sphere(), Art::Lit(Color::Hex(0xc92a2a)), {0, -0.32f, kRadius * 0.22f},
            Quaternion::identity(), {0.3f, 0.1f, 0.1f});
  GameObject* hat = MeshChild("Hat", body->transform(), Art::ConeMesh(16), Art::Lit(Color::Hex(0xe03131)),
                              {0, kRadius * 0.78f, 0}, Quaternion::Euler(-10, 0, 0), {0.9f, 0.8f, 0.9f});
  breakable(hat, 0.3f, 1.f, {0, 0.4f, 0});
  GameObject* bobble = MeshChild("Bobble", body->transform(), sphere(), white, {0, kRadius * 0.78f + 0.8f, -0.14f},
                                 Quaternion::identity(), Vector3::one() * 0.28f);
  bobble->transform()->SetParent(hat->transform(), true);  // it flies with the hat

  // The body's trigger carries the racer's contacts; "Rear" is the part opponents are hit by.
  auto* trigger = body->AddComponent<hr::SphereCollider>();
  trigger->set_radius(kRadius + 0.15f);
  trigger->set_isTrigger(true);
  body->set_tag("Player");
  body->AddComponent<PlayerCollider>()->player = ps;
  GameObject* rear = Child("Rear", body->transform(), {0, 0, -kRadius * 0.8f});
  SceneKit::TriggerBox(rear, {1.4f, 1.2f, 0.5f}, "Player");

  auto mitten = Art::Lit(Color::Hex(0x5f3dc4));
  std::vector<hr::Ref<hr::ParticleSystem>> snow;
  for (int id = 0; id < 2; ++id) {
    float side = id == 0 ? -1.f : 1.f;
    GameObject* hand = MeshChild(id == 0 ? "HandL" : "HandR", body->transform(), sphere(), mitten,
                                 {side * (kRadius + 0.2f), -0.35f, 0.25f}, Quaternion::identity(),
                                 Vector3::one() * 0.45f);
    auto* hc = hand->AddComponent<hr::SphereCollider>();
    hc->set_radius(0.7f);  // in the hand's scaled space: about 0.3 units
    hc->set_isTrigger(true);
    hand->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
    auto* relay = hand->AddComponent<PlayerHandCollider>();
    relay->player = ps;
    relay->id = id;
    hand->AddComponent<PlayerHand>();
    // Snow thrown up behind the hand while it drags through a snow slope.
    GameObject* spray = Child("SnowFx", body->transform(), {side * (kRadius + 0.2f), -0.6f, 0.f},
                              Quaternion::Euler(-60, 180, 0));
    hr::ParticleSystem* fx = effect(spray, 60, {0.4f, 0.8f}, {3, 6}, {0.2f, 0.45f}, Color::white(),
                                    Color(0.85f, 0.92f, 1.f));
    fx->gravityModifier = 0.5f;
    fx->angle = 30.f;
    fx->radius = 0.2f;
    snow.push_back(fx);
  }
  // Sparks and dust on landing, and streaks while boosting.
  GameObject* fire = Child("FireFx", go->transform(), {0, -kRadius, 0}, Quaternion::Euler(-90, 0, 0));
  hr::ParticleSystem* burst = effect(fire, 80, {0.3f, 0.6f}, {4, 9}, {0.25f, 0.5f}, Color::Hex(0xffd43b),
                                     Color::Hex(0xff6b00));
  burst->angle = 70.f;
  burst->radius = 0.8f;
  burst->additive = true;
  std::vector<hr::Ref<hr::ParticleSystem>> acc;
  for (float side : {-1.f, 1.f}) {
    GameObject* streak = Child("AccFx", go->transform(), {side * 1.1f, 0.2f, -0.6f}, Quaternion::Euler(0, 180, 0));
    // Carried with the racer and short-lived: streaks left in the world came at the camera at
    // the racer's speed and crossed the screen as long white bars.
    hr::ParticleSystem* fx =
        effect(streak, 40, {0.2f, 0.3f}, {8, 11}, {0.12f, 0.2f}, Color::Hex(0x99e9f2), Color::white());
    fx->simulationSpace = hr::ParticleSpace::Local;
    fx->renderMode = hr::ParticleRenderMode::Stretched;
    fx->lengthScale = 3.f;
    fx->angle = 5.f;
    fx->radius = 0.3f;
    fx->additive = true;
    acc.push_back(fx);
  }

  auto* spin = body->AddComponent<BandSpin>();
  spin->anim = ainm;
  spin->band = band->transform();
  spin->racer = ps;
  spin->radius = kRadius;

  // The leader's crown is worn on the head, around the hat, so it leans and flips with the body;
  // floating higher, it lined up with the road far ahead in the chase view.
  // It sits on a head mark that stays where it is at a knock-out ("Dummy" in its name keeps
  // it out of the break-apart), so the crown goes on turning over the wreck.
  GameObject* head = Child("Head_Dummy", body->transform());
  breakable(head, 0.2f, 1.f, {0, kRadius * 0.5f, 0});
  GameObject* crown = MeshChild("Huangguan", head->transform(), Art::CrownMesh(), Art::Lit(Color::white()),
                                {0, kRadius * 0.68f, 0}, Quaternion::identity(), Vector3::one() * 1.15f);
  crown->SetActive(false);  // worn once the racer leads the race
  GameObject* rayPoint = Child("RayPoint", go->transform(), {0, 0.3f, 0});
  GameObject* explosion = Child("ExplosionPos", go->transform(), {0, -0.6f, 0.4f});

  // Camera anchors: all under one parent that moves with the racer.
  GameObject* anchors = Child("CameraPoints", go->transform());
  rig.anchors = anchors->transform();
  Child("idlePos", rig.anchors, {0, 3.4f, -7.5f}, Quaternion::Euler(13, 0, 0));
  Child("idlePos_Standard", rig.anchors, {0, 3.4f, -7.5f}, Quaternion::Euler(13, 0, 0));
  Child("jumpPos", rig.anchors, {0, 5.5f, -10.5f}, Quaternion::Euler(20, 0, 0));
  Child("flipPos", rig.anchors, {3.5f, 3.f, -9.f}, Quaternion::Euler(10, -15, 0));
  Child("carPos", rig.anchors, {0, 6.f, -11.f}, Quaternion::Euler(22, 0, 0));
  Child("finishPos", rig.anchors, {0, 4.f, -9.f}, Quaternion::Euler(15, 0, 0));
  Child("scorePos", rig.anchors, {0, 3.5f, -8.f}, Quaternion::Euler(15, 0, 0));
  Child("diePos", rig.anchors, {0, 0.3f, 0});
  // In front of the racer looking back at its face, for the orbit before the start.
  Child("readyPos", rig.anchors, {2.5f, 2.2f, 5.5f}, Quaternion::LookRotation(Vector3(-2.5f, -1.6f, -5.5f), Vector3::up()));

  // The speed blur streaks the world past the racer, never the racer itself.
  for (hr::MeshRenderer* r : go->GetComponentsInChildren<hr::MeshRenderer>(true)) r->keepSharp = true;

  ps->snowFx = snow;
  ps->fireFx = {burst};
  ps->accFx = acc;
  ps->body = body->transform();
  ps->ainm = ainm;
  ps->cc = cc;
  ps->allRenders = {SceneKit::RendererOf(ball), SceneKit::RendererOf(band)};
  ps->moveSpeed = 10.f;
  ps->maxMoveSpeed = 40.f;
  ps->gravity = 2.f;
  ps->wayPoint = wayPoints;
  ps->huangguan = crown;
  ps->rayPoint = rayPoint->transform();
  ps->explosionPos = explosion->transform();
  // Turn hard when far off the road's heading, gently when nearly on it.
  ps->curve = hr::AnimationCurve({{0.f, 0.3f, 0.f, 0.f}, {10.f, 0.8f, 0.04f, 0.04f}, {45.f, 1.6f, 0.01f, 0.f}});
  return rig;
}
