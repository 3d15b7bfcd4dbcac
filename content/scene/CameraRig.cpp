/*
 * Puts together the race camera and what surrounds it, and hands the lot to CameraCtl. The camera
 * and the weather hang under one rig, so moving the rig carries them along, while the ring of
 * peaks stands outside it as a separate root. Build needs a finished RacerRig: it takes the start
 * pose and the camera places from the racer's anchors, and ends by giving the racer its camera
 * controller.
 */
#include "content/scene/CameraRig.h"

#include <cmath>

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "engine/anim/CameraShaker.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "game/camera/Blur.h"
#include "game/camera/CameraCtl.h"
#include "game/camera/WeatherDrift.h"
#include "game/player/PlayerSystem.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

// Half the width of the lane the racer is seen in, beside the camera's line of sight.
constexpr float kRacerLane = 2.5f;

// A weather object: flakes of one kind spread through a box, drifting with `velocity`.
// `clearOfRacer` keeps them out of the lane between the camera and the racer (streaks that
// would cross it).
GameObject* weather(const std::string& name, hr::Transform* parent, int count, Vector3 flake, Color c, Vector3 velocity,
                    unsigned seed, bool clearOfRacer = false) {
  GameObject* go = Child(name, parent);
  auto* drift = go->AddComponent<WeatherDrift>();
  drift->velocity = velocity;
  auto mesh = Art::Cube();
  auto mat = Art::Unlit(c);
  unsigned x = seed;
  auto rnd = [&x] {
    x = x * 1664525u + 1013904223u;
    // Uses bits 8 to 23 of the state, since the lowest bits of such a generator repeat after very
    // few draws. 0 maps to -1 and 65535 to 1.
    return static_cast<float>((x >> 8) & 0xffff) / 65535.f * 2.f - 1.f;
  };
  for (int i = 0; i < count; ++i) {
    Vector3 p{rnd() * drift->halfExtents.x, rnd() * drift->halfExtents.y, rnd() * drift->halfExtents.z};
    // Moves the flake outward on its own side instead of drawing again: x = 1 becomes 3.5 and x =
    // -1 becomes -3.5, so moved flakes end up 2.5 to 5 from the middle.
    if (clearOfRacer && std::fabs(p.x) < kRacerLane) p.x = std::copysign(kRacerLane + std::fabs(p.x), p.x);
    GameObject* f =
        MeshChild("Flake", go->transform(), mesh, mat, p, Quaternion::Euler(rnd() * 90.f, rnd() * 90.f, 0), flake);
    SceneKit::RendererOf(f)->castShadows = false;  // weather in the air, nothing on the road under it
  }
  return go;
}

}  // namespace

CameraRig CameraRig::Build(const RacerRig& racer) {
  CameraRig out;
  // The anchors must hold a readyPos, as the rig starts at its position and rotation.
  hr::Transform* ready = racer.anchors->Find("readyPos");
  out.rig = Child("CameraRig", nullptr);
  out.rig->transform()->SetPositionAndRotation(ready->position(), ready->rotation());
  out.camera = Child("Main Camera", out.rig->transform());
  out.camera->set_tag("MainCamera");
  auto* cam = out.camera->AddComponent<hr::Camera>();
  cam->fieldOfView = 90.f;
  cam->farClipPlane = 700.f;
  cam->nearClipPlane = 0.2f;
  out.camera->AddComponent<hr::CameraShaker>();
  auto* blur = out.camera->AddComponent<Blur>();
  blur->shader = "RadialBlur";
  blur->blurScale = 0.f;
  out.ctl = out.camera->AddComponent<CameraCtl>();

  hr::Transform* rigT = out.rig->transform();
  GameObject* calm = weather("LightSnow", rigT, 60, {0.07f, 0.07f, 0.07f}, Color::white(), {0.3f, -1.2f, 0}, 11);
  GameObject* fall = weather("SnowFall", rigT, 160, {0.09f, 0.09f, 0.09f}, Color::white(), {0.8f, -4.f, -6.f}, 23);
  GameObject* wind =
      weather("WindLines", rigT, 40, {0.03f, 0.03f, 1.6f}, Color(0.85f, 0.92f, 1.f), {0, 0, -30.f}, 37, true);
  // Only the light snow is left active at the start.
  fall->SetActive(false);
  wind->SetActive(false);

  // Has no parent, so it does not turn or tilt with the rig; it only starts at the rig's position
  // and is handed to CameraCtl as skyboxFollow.
  GameObject* sky = Child("SkyFollow", nullptr, rigT->position());
  MeshChild("FarPeaks", sky->transform(), Art::MountainRingMesh(520.f, 150.f, 5), Art::Unlit(Color::white()),
            {0, -60.f, 0});
  MeshChild("NearPeaks", sky->transform(), Art::MountainRingMesh(420.f, 90.f, 9), Art::Unlit(Color(0.9f, 0.93f, 1.f)),
            {0, -70.f, 0}, Quaternion::Euler(0, 17, 0));

  CameraCtl* c = out.ctl;
  c->blur = blur;
  c->weatherFx = {calm, fall, wind};
  c->cameraFollowSpeed = 60.f;
  c->skyboxFollow = sky->transform();
  // Refers to the anchor itself rather than copying its pose, so a camera place moves when its
  // anchor does.
  auto a = [&](const char* n) { return hr::Ref<hr::Transform>(racer.anchors->Find(n)); };
  c->idlePos = a("idlePos");
  c->idlePos_Standard = a("idlePos_Standard");
  c->jumpPos = a("jumpPos");
  c->flipPos = a("flipPos");
  c->carPos = a("carPos");
  c->finishPos = a("finishPos");
  c->scorePos = a("scorePos");
  c->readyPos = a("readyPos");
  c->diePos = a("diePos");
  // The settings' trace keys for shake and blur reach the camera through this link.
  racer.player->cameraCtl = c;
  return out;
}
