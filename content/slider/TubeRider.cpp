#include "content/slider/TubeRider.h"

#include <cmath>

#include "content/art/Art.h"
#include "content/art/MeshBuilder.h"
#include "content/scene/SceneKit.h"
#include "content/slider/RideCoins.h"
#include "engine/anim/CameraShaker.h"
#include "game/ui/GameSettings.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/slider/CameraCtl2.h"
#include "game/slider/PlayerCollider2.h"
#include "game/slider/PlayerCtl.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

constexpr float kRingRadius = 0.72f;  // the snow tube: its ring, and the thickness of its rubber
constexpr float kRubber = 0.3f;
constexpr float kRiderRadius = 0.55f;
constexpr float kProbeHeight = 1.5f;  // over the body, along its up

// An inflated ring lying flat on its origin's plane, in stripes of two colours.
std::shared_ptr<hr::Mesh> snowTube(Color a, Color b) {
  MeshBuilder m;
  const int seg = 24, around = 12;
  for (int i = 0; i < seg; ++i)
    for (int k = 0; k < around; ++k) {
      Vector3 p[4], n[4];
      for (int c = 0; c < 4; ++c) {
        const int ii = i + (c == 1 || c == 2 ? 1 : 0), kk = k + (c >= 2 ? 1 : 0);
        const float u = hr::Mathf::PI * 2.f * static_cast<float>(ii) / seg;
        const float v = hr::Mathf::PI * 2.f * static_cast<float>(kk) / around;
        n[c] = {std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
        p[c] = Vector3(std::cos(u), 0, std::sin(u)) * kRingRadius + n[c] * kRubber;
      }
      const Color col = (i / 2) % 2 ? a : b;
      uint32_t v[4];
      for (int c = 0; c < 4; ++c) v[c] = m.vertex(p[c], n[c], {}, col);
      if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), n[0] + n[2]) >= 0.f)
        m.quad(v[0], v[1], v[2], v[3]);
      else
        m.quad(v[3], v[2], v[1], v[0]);
    }
  return m.finish();
}

// The round rider of the race, sitting in the ring and looking ahead.
void rider(hr::Transform* body) {
  static const auto ball = Art::Sphere(24, 16);
  auto white = Art::Lit(Color::white()), black = Art::Lit(Color::Hex(0x212529));
  const float seat = kRubber + kRiderRadius * 0.55f;
  MeshChild("Ball", body, ball, Art::Lit(Color::Hex(0xff8c42)), {0, seat, 0}, Quaternion::identity(),
            Vector3::one() * (kRiderRadius * 2.f));
  hr::Transform* face = Child("Face", body, {0, seat + 0.08f, kRiderRadius * 0.82f})->transform();
  for (float side : {-1.f, 1.f}) {
    const Vector3 eye{side * 0.2f, 0.12f, 0.f};
    MeshChild("Eye", face, ball, white, eye, Quaternion::identity(), {0.22f, 0.26f, 0.12f});
    MeshChild("Pupil", face, ball, black, eye + Vector3(0, 0, 0.06f), Quaternion::identity(), {0.1f, 0.13f, 0.06f});
    MeshChild("Mitten", body, ball, Art::Lit(Color::Hex(0x5f3dc4)), {side * kRingRadius, kRubber + 0.2f, 0.25f},
              Quaternion::identity(), Vector3::one() * 0.3f);
  }
  MeshChild("Hat", body, Art::ConeMesh(16), Art::Lit(Color::Hex(0xe03131)), {0, seat + kRiderRadius * 0.75f, 0},
            Quaternion::Euler(-12, 0, 0), {0.6f, 0.55f, 0.6f});
  MeshChild("Tube", body, snowTube(Color::Hex(0xe03131), Color::white()), Art::Lit(Color::white()), {0, kRubber, 0});
}

}  // namespace

TubeRider TubeRider::Build(const TubeModel& model) {
  TubeRider out;
  const TrackFrame start = model.path.frameAt(model.level.startDistance);
  out.root = Child("Player", nullptr, start.position, start.rotation());
  hr::Transform* root = out.root->transform();
  out.player = out.root->AddComponent<PlayerCtl>();
  out.player->maxSpeed = model.level.maxSpeed;
  out.player->curWayIndex = model.path.indexAt(model.level.startDistance) + 1;

  GameObject* body = Child("Body", root);
  out.body = body->transform();
  rider(out.body);
  // The contacts: a kinematic body with a trigger round the rider, tagged as the player.
  body->set_tag("Player");
  auto* trigger = body->AddComponent<hr::SphereCollider>();
  trigger->set_isTrigger(true);
  trigger->set_radius(0.7f);
  trigger->set_center({0, 0.6f, 0});
  body->AddComponent<hr::Rigidbody>()->set_isKinematic(true);
  body->AddComponent<PlayerCollider2>()->player = out.player;
  body->AddComponent<RideCoins>();
  out.player->body = out.body;
  out.player->rayPoint = Child("RayPoint", out.body, {0, kProbeHeight, 0})->transform();

  // The camera's anchors. Behind and over the root, turning with it, so the views look along
  // the track; the road view is pulled toward a point that rides with the body, so it follows
  // the rider across the floor a little behind.
  const Quaternion roadLook = Quaternion::Euler(16, 0, 0), sideLook = Quaternion::Euler(12, 0, 0);
  const Vector3 roadAt{0, 4.2f, -9.f}, sideAt{0, 2.8f, -7.f};
  GameObject* idle = Child("IdlePos", root, roadAt, roadLook);
  GameObject* idleFollow = Child("IdlePosFollow", out.body, roadAt);
  GameObject* left = Child("SliderPosL", root, sideAt + Vector3(-1.5f, 0, 0), Quaternion::Euler(12, 10, 0));
  GameObject* right = Child("SliderPosR", root, sideAt, sideLook);

  out.rig = Child("CameraRig", nullptr, idle->transform()->position(), idle->transform()->rotation());
  GameObject* camGo = Child("Main Camera", out.rig->transform());
  camGo->set_tag("MainCamera");
  auto* cam = camGo->AddComponent<hr::Camera>();
  cam->fieldOfView = 75.f;
  cam->nearClipPlane = 0.2f;
  cam->farClipPlane = 700.f;
  // The player's camera-shake setting holds on the tube too.
  camGo->AddComponent<hr::CameraShaker>()->strength = GameSettings::Current().shake() ? 1.f : 0.f;
  out.camera = camGo->AddComponent<CameraCtl2>();
  out.camera->IdlePos = idle->transform();
  out.camera->IdlePosFollow = idleFollow->transform();
  out.camera->SliderPosL = left->transform();
  out.camera->SliderPosR = right->transform();
  out.player->cameraCtl = out.camera;
  return out;
}
