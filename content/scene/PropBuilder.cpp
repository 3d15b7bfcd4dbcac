#include "content/scene/PropBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/art/Art.h"
#include "content/art/MeshBuilder.h"
#include "content/scene/SceneKit.h"
#include "content/scene/TrafficCar.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/track/Accelerate.h"
#include "game/track/Coin.h"
#include "game/track/Jump.h"
#include "game/track/TriggerFx.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace {

constexpr float kGuideStep = 3.f;
constexpr float kTakeOff = 6.f;   // the jump volume sits this far before the gap
constexpr float kLanding = 14.f;  // the flight comes down this far beyond it

}  // namespace

void PropBuilder::build(hr::Transform* parent) {
  int cars = 0;
  for (const LevelProp& p : level_.props) {
    buildProp(p, parent, cars);
    cars += p.type == "car";
  }
  trees(parent);
}

void PropBuilder::buildProp(const LevelProp& p, hr::Transform* parent, int carIndex) {
  if (p.type == "speedPad") speedPad(p, parent);
  else if (p.type == "jumpPad") pad(p, parent, false);
  else if (p.type == "flipPad") pad(p, parent, true);
  else if (p.type == "jumpTrack") jumpTrack(p, parent);
  else if (p.type == "snowMount") snowMount(p, parent);
  else if (p.type == "coins") coins(p, parent);
  else if (p.type == "weatherZone") zone(p, parent, true);
  else if (p.type == "effectZone") zone(p, parent, false);
  else if (p.type == "stone") stone(p, parent);
  else if (p.type == "car") TrafficCar::Build(path_, p, parent, carIndex);
  else if (p.type == "stopSpawn") stopSpawn(p, parent);
}

void PropBuilder::speedPad(const LevelProp& p, hr::Transform* parent) {
  TrackFrame f = path_.frameAt(p.at);
  GameObject* go = Child("SpeedPad", parent, f.at(p.offset, 0.04f), f.rotation());
  auto tex = Art::ArrowTexture(Color::Hex(0xff6b00), Color::Hex(0xfff3bf));
  auto mat = Art::Unlit(Color::white(), tex);
  MeshChild("Arrows", go->transform(), Art::SharedCube(), mat, {}, Quaternion::identity(), {5.f, 0.08f, 6.f});
  SceneKit::TriggerBox(go, {6.f, 2.5f, 5.f}, "Accelerate", {0, 1.f, 0});
  auto* a = go->AddComponent<Accelerate>();
  a->accTime = p.accTime;
  a->accSpeed = p.accSpeed;
}

void PropBuilder::pad(const LevelProp& p, hr::Transform* parent, bool flip) {
  TrackFrame f = path_.frameAt(p.at);
  GameObject* go = Child(flip ? "FlipPad" : "JumpPad", parent, f.at(p.offset, 0.f), f.rotation());
  // Chevrons up the slope, so the pad reads as a pad and its way at a glance, and never as a
  // flat slab of colour when the camera passes over it.
  auto tex = flip ? Art::ArrowTexture(Color::Hex(0xe64980), Color::white())
                  : Art::ArrowTexture(Color::Hex(0xfcc419), Color::Hex(0xe8590c));
  MeshChild("Ramp", go->transform(), Art::WedgeMesh(), Art::Lit(Color::white(), tex), {0, 0, 0}, Quaternion::identity(),
            {6.f, 0.35f, 4.f});
  MeshChild("Stripe", go->transform(), Art::SharedCube(), Art::Unlit(Color::white()), {0, 0.36f, 1.9f}, Quaternion::identity(),
            {6.f, 0.05f, 0.3f});
  SceneKit::TriggerBox(go, {6.f, 2.5f, 3.f}, flip ? "Flip" : "Jump", {0, 1.f, 0});
  auto* j = go->AddComponent<Jump>();
  j->jumpGravity = p.jumpGravity;
  j->jumpFallSpeed = p.jumpFallSpeed;
}

std::vector<Vector3> PropBuilder::jumpGuidePoints(const LevelProp& p) const {
  std::vector<Vector3> pts;
  const float from = p.at - kTakeOff, to = p.at + p.length + kLanding;
  const TrackFrame start = path_.frameAt(from), end = path_.frameAt(to);
  const float startH = start.position.y + 1.f, endH = end.position.y + 0.6f;
  const int n = static_cast<int>(std::ceil((to - from) / kGuideStep));
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    TrackFrame f = path_.frameAt(from + (to - from) * t);
    Vector3 q = f.at(0.f);
    // A parabola over the straight line from take-off to landing.
    q.y = startH + (endH - startH) * t + p.height * 4.f * t * (1.f - t);
    pts.push_back(q);
  }
  return pts;
}

void PropBuilder::jumpTrack(const LevelProp& p, hr::Transform* parent) {
  TrackFrame f = path_.frameAt(p.at - kTakeOff);
  GameObject* root = Child("JumpTrack", parent);
  GameObject* start = Child("GetJump", root->transform(), f.at(0.f), f.rotation());
  SceneKit::TriggerBox(start, {level_.roadWidth, 3.f, 2.f}, "GetJump", {0, 1.5f, 0});
  std::vector<Vector3> pts = jumpGuidePoints(p);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vector3 next = i + 1 < pts.size() ? pts[i + 1] : pts[i] + (pts[i] - pts[i - 1]);
    Vector3 dir = (next - pts[i]).normalized();
    GameObject* g = Child("Guide_" + std::to_string(i), nullptr);
    g->transform()->SetPositionAndRotation(pts[i], Quaternion::LookRotation(dir, Vector3::up()));
    g->transform()->SetParent(start->transform(), true);
  }
  // No turning toward the waypoints around the gap.
  const float areaFrom = p.at - 30.f, areaTo = p.at + p.length + 20.f;
  TrackFrame mid = path_.frameAt((areaFrom + areaTo) * 0.5f);
  GameObject* area = Child("JumpArea", root->transform(), mid.at(0.f), mid.rotation());
  SceneKit::TriggerBox(area, {level_.roadWidth + 6.f, 30.f, areaTo - areaFrom}, "JumpArea", {0, 5.f, 0});
  // Gate posts at the lip, so the jump reads from afar.
  TrackFrame lip = path_.frameAt(p.at);
  for (float side : {-1.f, 1.f})
    MeshChild("Post", root->transform(), Art::SharedCube(), Art::Lit(Color::Hex(0xff922b)),
              lip.at(side * (level_.roadWidth * 0.5f + 0.4f), 2.f), lip.rotation(), {0.5f, 4.f, 0.5f});
}

void PropBuilder::snowMount(const LevelProp& p, hr::Transform* parent) {
  MeshBuilder b;
  const int rows = std::max(2, static_cast<int>(p.length / 2.f)), cols = 8;
  const float halfW = 3.5f;
  for (int i = 0; i <= rows; ++i) {
    float t = static_cast<float>(i) / rows;
    TrackFrame f = path_.frameAt(p.at + p.length * t);
    for (int j = 0; j <= cols; ++j) {
      float u = static_cast<float>(j) / cols;
      float across = p.offset + (u - 0.5f) * 2.f * halfW;
      // Gentle enough to ride over: a swell along the stretch and across it.
      float h = 0.9f * std::sin(t * hr::Mathf::PI) * std::cos((u - 0.5f) * hr::Mathf::PI) + 0.02f;
      // Lit white on the crest, blue in the hollows at its feet, so it reads as a drift.
      float crest = h / 0.92f;
      b.vertex(f.at(across, h), f.normal, {u, t}, Color::Lerp(Color(0.74f, 0.83f, 0.96f), Color(0.98f, 0.99f, 1.f), crest));
    }
  }
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      uint32_t l0 = static_cast<uint32_t>(i * (cols + 1) + j), r0 = l0 + 1, l1 = l0 + cols + 1, r1 = l1 + 1;
      b.quad(l0, l1, r1, r0);
    }
  auto mesh = b.finish();
  mesh->RecalculateNormals();
  GameObject* go = MeshChild("SnowMount", parent, mesh, Art::Lit(Color::white()));
  go->set_tag("Mount");
  go->set_layer(hr::LayerMask::NameToLayer("Road"));
  go->AddComponent<hr::MeshCollider>()->set_sharedMesh(mesh);
}

void PropBuilder::coins(const LevelProp& p, hr::Transform* parent) {
  auto mesh = Art::CoinMesh();
  auto mat = Art::Lit(Color::white());
  for (float d = 0.f; d <= p.length + 1e-3f; d += p.spacing) {
    TrackFrame f = path_.frameAt(p.at + d);
    // Forward along the surface normal, so the spin about the forward axis shows the face.
    GameObject* go = MeshChild("Coin", parent, mesh, mat, f.at(p.offset, 1.3f),
                               Quaternion::LookRotation(f.normal, f.dir), {1.3f, 1.3f, 1.3f});
    go->set_tag("Coin");
    auto* s = go->AddComponent<hr::SphereCollider>();
    s->set_radius(0.6f);
    s->set_isTrigger(true);
    go->AddComponent<Coin>()->render = SceneKit::RendererOf(go);
  }
}

void PropBuilder::zone(const LevelProp& p, hr::Transform* parent, bool weather) {
  TrackFrame f = path_.frameAt(p.at);
  GameObject* go = Child(weather ? "WeatherZone" : "EffectZone", parent, f.at(0.f), f.rotation());
  SceneKit::TriggerBox(go, {level_.roadWidth + 2.f, 12.f, 2.f}, weather ? "Weather" : "Untagged", {0, 6.f, 0});
  // An arch over the road marks the zone.
  Color c = weather ? Color::Hex(0x74c0fc) : Color::Hex(0xb197fc);
  const float half = level_.roadWidth * 0.5f + 0.6f;
  for (float side : {-1.f, 1.f})
    MeshChild("Pole", go->transform(), Art::SharedCube(), Art::Lit(c), {side * half, 3.5f, 0}, Quaternion::identity(),
              {0.4f, 7.f, 0.4f});
  MeshChild("Banner", go->transform(), Art::SharedCube(), Art::Lit(c * 1.1f), {0, 7.f, 0}, Quaternion::identity(),
            {half * 2.f + 0.4f, 1.2f, 0.3f});
  if (weather) return;
  // The effect: a burst of coloured flakes that stays on once the racer passes.
  GameObject* fx = Child("Burst", go->transform());
  const Color flakes[] = {Color::Hex(0xff6b6b), Color::Hex(0xffd43b), Color::Hex(0x69db7c), Color::Hex(0x4dabf7),
                          Color::Hex(0xda77f2)};
  for (int i = 0; i < 40; ++i) {
    float a = static_cast<float>(i) * 2.39996f;
    float r = 1.5f + static_cast<float>(i % 7) * 1.0f;
    Vector3 pos{std::cos(a) * r, 2.f + static_cast<float>(i % 5) * 1.3f, std::sin(a) * r * 0.6f + 4.f};
    MeshChild("Flake", fx->transform(), Art::SharedCube(), Art::Unlit(flakes[i % 5]), pos, Quaternion::Euler(a * 30.f, a * 50.f, 0),
              {0.35f, 0.35f, 0.08f});
  }
  fx->SetActive(false);
  go->AddComponent<TriggerFx>()->fx = fx;
}

void PropBuilder::stone(const LevelProp& p, hr::Transform* parent) {
  TrackFrame f = path_.frameAt(p.at);
  GameObject* go = Child("Stone", parent, f.at(p.offset), f.rotation());
  go->set_tag("Stone");
  static const std::shared_ptr<hr::Mesh> shapes[2] = {Art::RockMesh(7), Art::RockMesh(11)};
  const int k = static_cast<int>(p.at) % 2;
  MeshChild("Boulder", go->transform(), shapes[k], Art::Lit(Color::white()), {0, -0.25f, 0},
            Quaternion::Euler(0, p.at * 7.f, 0), {3.f, 2.6f, 3.f});
  // The volume reaches a little past the rock, so a racer meets it before the solid part.
  auto* volume = go->AddComponent<hr::SphereCollider>();
  volume->set_radius(1.6f);
  volume->set_center({0, 1.1f, 0});
  volume->set_isTrigger(true);
  auto* solid = go->AddComponent<hr::SphereCollider>();
  solid->set_radius(1.25f);
  solid->set_center({0, 1.1f, 0});
}

// Unseen: past it no new opponents appear, and the last stretch is raced against the field
// that exists.
void PropBuilder::stopSpawn(const LevelProp& p, hr::Transform* parent) {
  TrackFrame f = path_.frameAt(p.at);
  GameObject* go = Child("StopSpawnEnemy", parent, f.at(0.f), f.rotation());
  SceneKit::TriggerBox(go, {level_.roadWidth + 2.f, 12.f, 2.f}, "StopSpawnEnemy", {0, 6.f, 0});
}

void PropBuilder::trees(hr::Transform* parent) {
  auto mesh = Art::TreeMesh();
  // Past this distance a pine is drawn from six sides a tier and no trunk: less than half of
  // the vertices, at a size where the facets cannot be told apart.
  auto farMesh = Art::TreeMesh(6, false);
  constexpr float kFarTree = 70.f;
  auto mat = Art::Lit(Color::white());
  GameObject* forest = Child("Forest", parent);
  const float half = level_.roadWidth * 0.5f;
  // Height of the snow bank `across` units from the middle of the road (see the bank profile),
  // a little sunk in.
  auto bank = [half](float across) {
    float t = std::sqrt(std::max(0.f, across - half - 0.6f) / 34.f);
    return 1.2f * std::sin(t * 3.1f) - 9.f * t * t - 0.3f;
  };
  auto place = [&](const char* name, std::shared_ptr<hr::Mesh> m, std::shared_ptr<hr::Material> mt, float d,
                   float across, Vector3 scale, float yaw) {
    TrackFrame f = path_.frameAt(d);
    Vector3 pos = f.at(across);
    pos.y += bank(std::fabs(across));
    GameObject* go =
        MeshChild(name, forest->transform(), m, std::move(mt), pos, Quaternion::Euler(0, yaw, 0), scale);
    if (m == mesh) {
      auto* filter = go->GetComponent<hr::MeshFilter>();
      filter->farMesh = farMesh;
      filter->farDistance = kFarTree;
    }
  };
  int k = 0;
  for (float d = 10.f; d < path_.length(); d += 9.f, ++k) {
    float side = (k % 2) ? 1.f : -1.f;
    float across = half + 5.f + static_cast<float>((k * 37) % 23);
    float s = 5.f + static_cast<float>((k * 13) % 5);
    place("Tree", mesh, mat, d, side * across, {s, s * 1.3f, s}, static_cast<float>(k * 47));
    // A smaller second tree on the other bank every other step, so the woods read as woods.
    if (k % 2 == 0) {
      float a2 = half + 9.f + static_cast<float>((k * 53) % 21);
      float s2 = 3.5f + static_cast<float>((k * 7) % 4);
      place("Tree", mesh, mat, d + 4.f, -side * a2, {s2, s2 * 1.3f, s2}, static_cast<float>(k * 29));
    }
  }
  // Boulders with snow caps, in a few shapes, scattered over both banks.
  const std::shared_ptr<hr::Mesh> rocks[3] = {Art::RockMesh(1), Art::RockMesh(2), Art::RockMesh(3)};
  auto rockMat = Art::Lit(Color::white());
  k = 0;
  for (float d = 16.f; d < path_.length(); d += 14.f, ++k) {
    float side = (k % 3 == 1) ? -1.f : 1.f;
    if (k % 2) side = -side;
    float across = half + 3.f + static_cast<float>((k * 41) % 26);
    float s = 2.5f + static_cast<float>((k * 17) % 7) * 0.8f;
    place("Rock", rocks[k % 3], rockMat, d, side * across, {s * 1.3f, s, s}, static_cast<float>(k * 71));
  }
}
