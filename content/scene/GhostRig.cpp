/*
 * Adds a ghost to the race scene when a recorded race with at least one pose is on offer and there
 * is a player; otherwise it leaves the scene as it was. The meshes sit under a Look object, apart
 * from the root that carries GhostRacer and the pose.
 */
#include "content/scene/GhostRig.h"

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/replay/Ghosts.h"
#include "game/player/GhostRacer.h"
#include "game/player/PlayerSystem.h"

using hr::Color;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

// The racer's size (RacerRig): a ball of this radius.
constexpr float kRadius = 1.05f;

std::shared_ptr<hr::Material> pale(Color c) {
  auto m = Art::Lit(c);
  m->color.a = 0.5f;
  m->transparent = true;
  return m;
}

}  // namespace

void GhostRig::Build(hr::Engine& engine, PlayerSystem* player) {
  hr::Ghosts* ghosts = engine.module<hr::Ghosts>();
  if (!ghosts || !ghosts->race || ghosts->race->poses.empty() || !player) return;
  hr::GameObject* root = Child("Ghost", nullptr);
  hr::GameObject* look = Child("Look", root->transform());
  // The scale is a diameter, 1.05 × 2 = 2.1, which takes the sphere mesh to be one unit across.
  MeshChild("Ball", look->transform(), Art::Sphere(20, 14), pale(Color::Hex(0x99e9f2)), {0, 0, 0},
            Quaternion::identity(), Vector3::one() * (kRadius * 2.f));
  MeshChild("Hat", look->transform(), Art::ConeMesh(16), pale(Color::Hex(0xe7f5ff)), {0, kRadius * 0.78f, 0},
            Quaternion::Euler(-10, 0, 0), {0.9f, 0.8f, 0.9f});
  // Covers the meshes attached so far, so one added after this loop would keep its shadow setting.
  for (hr::MeshRenderer* r : root->GetComponentsInChildren<hr::MeshRenderer>(true)) r->castShadows = false;
  auto* ghost = root->AddComponent<GhostRacer>();
  // The recording goes in before PoseAt is asked for the waiting pose below.
  ghost->race = ghosts->race;
  ghost->recordedDt = ghosts->fixedDt;
  ghost->player = player;
  ghost->look = look->transform();
  ghost->always = ghosts->always;
  // Where it waits, from the first frame on.
  const hr::ReplayPose start = ghost->PoseAt(-1.0);
  root->transform()->set_position(start.pos);
  root->transform()->set_rotation(start.rot);
}
