#include "content/scene/OpponentRig.h"

#include <algorithm>

#include "content/art/Art.h"
#include "content/scene/SceneKit.h"
#include "content/art/SoundBank.h"
#include "content/ui/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyCollider.h"
#include "game/opponents/EnemyPose.h"
#include "game/opponents/EnemyType.h"
#include "game/player/BandSpin.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;
using SceneKit::MeshChild;

namespace OpponentRig {
namespace {

// Blue, Black, Green, Orange, Pink, Purple, Yellow: far apart in hue and lightness, and
// none of them the road's deep blue or the player's orange-and-red.
constexpr uint32_t kColours[7] = {0x4dabf7, 0x343a40, 0x40c057, 0xff922b, 0xf783ac, 0x845ef7, 0xfcc419};

std::shared_ptr<hr::Mesh> sphere() {
  static auto m = Art::Sphere(24, 16);
  return m;
}

// The face's small parts and the bobble: a coarser sphere, smooth at their size (lit per
// vertex, they cover a few dozen pixels at most), at a quarter of the triangles. A field of
// faces made of fine spheres was most of what the renderer's vertex stage drew.
std::shared_ptr<hr::Mesh> feature() {
  static auto m = Art::Sphere(12, 8);
  return m;
}
// The mittens and the snow under the ball, a little larger: between the two.
std::shared_ptr<hr::Mesh> part() {
  static auto m = Art::Sphere(16, 10);
  return m;
}

int layer(const char* name) { return hr::LayerMask::AddLayer(name); }

// Beyond this distance from the camera each round part is drawn from a sphere of a quarter
// of its triangles: a racer there is a few dozen pixels tall.
constexpr float kFarDistance = 40.f;

void coarsenFar(GameObject* root) {
  static const std::pair<std::shared_ptr<hr::Mesh>, std::shared_ptr<hr::Mesh>> kFar[] = {
      {sphere(), Art::Sphere(12, 8)}, {feature(), Art::Sphere(6, 4)}, {part(), Art::Sphere(8, 6)}};
  for (hr::MeshFilter* f : root->GetComponentsInChildren<hr::MeshFilter>(true))
    for (auto& [near, far] : kFar)
      if (f->mesh == near) {
        f->farMesh = far;
        f->farDistance = kFarDistance;
      }
}

// A part of the rag-doll: rides along kinematic with a trigger volume until the knock-out
// hands it to physics.
void ragdollPart(GameObject* go, float mass, float radius, Vector3 centre, bool tagged) {
  go->set_layer(layer(kWreckLayer));
  auto* s = go->AddComponent<hr::SphereCollider>();
  s->set_radius(radius);
  s->set_center(centre);
  s->set_isTrigger(true);
  auto* rb = go->AddComponent<hr::Rigidbody>();
  rb->set_mass(mass);
  rb->set_isKinematic(true);
  rb->set_angularDrag(0.5f);
  if (tagged) go->set_tag("Enemy");
}

void face(hr::Transform* ball, Style style) {
  auto white = Art::Lit(Color::white()), black = Art::Lit(Color::Hex(0x212529));
  for (float side : {-1.f, 1.f}) {
    Vector3 eye{side * 0.3f, 0.28f, kRadius * 0.87f};
    MeshChild("Eye", ball, feature(), white, eye, Quaternion::identity(), {0.32f, 0.38f, 0.2f});
    // Opponents look a little sideways at the road ahead: competitive, not friendly.
    MeshChild("Pupil", ball, feature(), black, eye + Vector3(side * 0.03f, -0.03f, 0.09f), Quaternion::identity(),
              {0.15f, 0.19f, 0.1f});
    MeshChild("Brow", ball, feature(), black, eye + Vector3(0.f, 0.24f, 0.02f), Quaternion::Euler(0, 0, side * 18.f),
              {0.34f, 0.07f, 0.08f});
  }
  MeshChild("Grin", ball, feature(), Art::Lit(Color::Hex(0x862e9c)), {0.f, -0.24f, kRadius * 0.99f},
                                Quaternion::identity(), {0.34f, 0.09f, 0.1f});
  if (style == Style::Helmet) {
    // Goggles pushed up onto the forehead.
    MeshChild("Goggles", ball, Art::Cylinder(20), Art::Lit(Color::Hex(0x495057)), {0.f, 0.55f, 0.f},
              Quaternion::Euler(-12, 0, 0), {kRadius * 2.08f, 0.16f, kRadius * 2.08f});
  }
}

// The hat sits on the ball's top; its coloured part is returned to take the colour.
hr::Renderer* hat(GameObject* hatGo, Style style) {
  hr::Transform* h = hatGo->transform();
  if (style == Style::Bobble) {
    MeshChild("Cone", h, Art::ConeMesh(16), Art::Lit(Color::white()), {}, Quaternion::Euler(-12, 0, 0),
              {0.95f, 0.85f, 0.95f});
    MeshChild("Brim", h, Art::Cylinder(20), Art::Lit(Color::Hex(0xdee2e6)), {0.f, 0.03f, 0.f}, Quaternion::identity(),
              {1.f, 0.14f, 1.f});
    GameObject* bobble = MeshChild("Bobble", h, feature(), Art::Lit(Color::white()), {0.f, 0.82f, -0.17f},
                                   Quaternion::identity(), Vector3::one() * 0.32f);
    return SceneKit::RendererOf(bobble);
  }
  MeshChild("Dome", h, sphere(), Art::Lit(Color::white()), {0.f, -0.12f, 0.f}, Quaternion::identity(),
            {1.5f, 0.8f, 1.5f});
  GameObject* crest = MeshChild("Crest", h, sphere(), Art::Lit(Color::white()), {0.f, 0.26f, -0.05f},
                                Quaternion::identity(), {0.22f, 0.34f, 1.35f});
  return SceneKit::RendererOf(crest);
}

}  // namespace

void SetUpLayers() {
  const int racer = layer(kRacerLayer), opponent = layer(kOpponentLayer), wreck = layer(kWreckLayer);
  for (int other : {0, racer, opponent}) hr::Physics::IgnoreLayerCollision(wreck, other);
  hr::Physics::IgnoreLayerCollision(opponent, opponent);
  hr::Physics::IgnoreLayerCollision(opponent, racer);
}

std::vector<std::shared_ptr<hr::Material>> Materials() {
  std::vector<std::shared_ptr<hr::Material>> out;
  for (uint32_t c : kColours) out.push_back(Art::Lit(Color::Hex(c)));
  return out;
}

namespace {

// A map pin pointing down at the racer: a disc on a tapering point, the colour inside a
// white rim, so it reads over the snow, the road and the sky at any size.
std::shared_ptr<hr::Texture> marker(Color fill) {
  auto t = UiKit::Blank(64, 80);
  const hr::Vector2 centre{32.f, 50.f};
  const hr::Vector2 point[3] = {{32.f, 3.f}, {9.f, 44.f}, {55.f, 44.f}};
  auto pin = [&](hr::Vector2 p) {
    return std::min(UiKit::CircleDistance(p, centre, 27.f), UiKit::PolygonDistance(p, point, 3));
  };
  UiKit::Paint(*t, Color::white(), pin);
  UiKit::Paint(*t, Color(fill.r * 0.75f, fill.g * 0.75f, fill.b * 0.75f), [&](hr::Vector2 p) { return pin(p) + 4.f; });
  UiKit::Paint(*t, fill, [&](hr::Vector2 p) { return pin(p) + 6.f; });
  UiKit::Paint(*t, Color::Lerp(fill, Color::white(), 0.55f),
               [&](hr::Vector2 p) { return UiKit::CircleDistance(p, centre + hr::Vector2(-8.f, 8.f), 6.f); });
  return t;
}

}  // namespace

float ShapeDistance(int type, hr::Vector2 p, hr::Vector2 c, float r) {
  using hr::Vector2;
  switch (type) {
    case 0: return UiKit::CircleDistance(p, c, r * 0.62f);
    case 1: return UiKit::BoxDistance(p, c, {r * 0.58f, r * 0.58f}, r * 0.08f);
    case 2: {
      const Vector2 t[3] = {c + Vector2(0, r * 0.8f), c + Vector2(-r * 0.78f, -r * 0.55f), c + Vector2(r * 0.78f, -r * 0.55f)};
      return UiKit::PolygonDistance(p, t, 3);
    }
    case 3: {
      const Vector2 d[4] = {c + Vector2(0, r * 0.85f), c + Vector2(r * 0.7f, 0), c + Vector2(0, -r * 0.85f),
                            c + Vector2(-r * 0.7f, 0)};
      return UiKit::PolygonDistance(p, d, 4);
    }
    case 4:
      return std::min(UiKit::BoxDistance(p, c, {r * 0.75f, r * 0.22f}, 0.f),
                      UiKit::BoxDistance(p, c, {r * 0.22f, r * 0.75f}, 0.f));
    case 5: {
      const float a = r * 0.55f;
      return std::min(UiKit::SegmentDistance(p, c + Vector2(-a, -a), c + Vector2(a, a), r * 0.2f),
                      UiKit::SegmentDistance(p, c + Vector2(-a, a), c + Vector2(a, -a), r * 0.2f));
    }
    default: {
      const Vector2 t[3] = {c + Vector2(0, -r * 0.8f), c + Vector2(-r * 0.78f, r * 0.55f), c + Vector2(r * 0.78f, r * 0.55f)};
      return UiKit::PolygonDistance(p, t, 3);
    }
  }
}

// A white shape with a dark rim, readable on every one of the seven colours.
static void paintShape(hr::Texture& t, int type, hr::Vector2 c, float r) {
  UiKit::Paint(t, Color(0.05f, 0.07f, 0.12f, 0.95f), [&](hr::Vector2 p) { return ShapeDistance(type, p, c, r) - 2.5f; });
  UiKit::Paint(t, Color::white(), [&](hr::Vector2 p) { return ShapeDistance(type, p, c, r); });
}

std::vector<std::shared_ptr<hr::Texture>> Markers(bool marks) {
  // Painted once per run: every race scene shows the same seven.
  static const std::vector<std::shared_ptr<hr::Texture>> plain = [] {
    std::vector<std::shared_ptr<hr::Texture>> out;
    for (uint32_t c : kColours) out.push_back(marker(Color::Hex(c)));
    return out;
  }();
  static const std::vector<std::shared_ptr<hr::Texture>> marked = [] {
    std::vector<std::shared_ptr<hr::Texture>> out;
    for (int i = 0; i < 7; ++i) {
      auto t = marker(Color::Hex(kColours[i]));
      paintShape(*t, i, {32.f, 50.f}, 17.f);
      out.push_back(t);
    }
    return out;
  }();
  return marks ? marked : plain;
}

std::vector<std::shared_ptr<hr::Texture>> StripMarks() {
  static const std::vector<std::shared_ptr<hr::Texture>> out = [] {
    std::vector<std::shared_ptr<hr::Texture>> v;
    for (int i = 0; i < 7; ++i) {
      auto t = UiKit::Blank(48, 48);
      UiKit::Paint(*t, Color::white(), [](hr::Vector2 p) { return UiKit::CircleDistance(p, {24, 24}, 23.f); });
      UiKit::Paint(*t, Color::Hex(kColours[i]), [](hr::Vector2 p) { return UiKit::CircleDistance(p, {24, 24}, 20.f); });
      paintShape(*t, i, {24.f, 24.f}, 15.f);
      v.push_back(t);
    }
    return v;
  }();
  return out;
}

GameObject* BuildTemplate(Style style) {
  GameObject* root = Child(style == Style::Bobble ? "EnemyBobble" : "EnemyHelmet", nullptr);
  root->set_layer(layer(kOpponentLayer));
  auto* cc = root->AddComponent<hr::CharacterController>();
  cc->set_radius(kRadius);
  cc->set_height(kRadius * 2.f);
  cc->set_stepOffset(0.f);  // never up onto another racer: a step would climb a capsule
  cc->set_slopeLimit(60.f);
  auto* enemy = root->AddComponent<Enemy>();
  auto* au = root->AddComponent<hr::AudioSource>();
  au->playOnAwake = false;
  enemy->dieClips = SoundBank::Get().knockOuts;

  GameObject* body = Child("Body", root->transform());
  auto* anim = body->AddComponent<hr::Animator>();

  // The ball carries the face and the striped band, and the opponent's trigger volume
  // with its relay: a little below the capsule, so it touches the road while riding. The
  // volume has no rigid body of its own, so it stays a trigger when the knock-out hands
  // the ball to physics: the flying wreck still meets racers and lands on the road.
  GameObject* ball = Child("Ball", body->transform());
  ragdollPart(ball, 8.f, kRadius, {}, false);
  GameObject* volume = Child("Volume", ball->transform());
  auto* vol = volume->AddComponent<hr::SphereCollider>();
  vol->set_radius(kRadius + 0.15f);
  vol->set_isTrigger(true);
  volume->set_tag("Enemy");
  volume->AddComponent<EnemyCollider>()->enemy = enemy;
  GameObject* skin = MeshChild("Skin", ball->transform(), sphere(), Art::Lit(Color::white()), {}, Quaternion::identity(),
                               Vector3::one() * (kRadius * 2.f));
  GameObject* band = MeshChild("Band", ball->transform(),
                               Art::StripedBand(8, Color::Hex(0xf8f9fa), Color::Hex(0x495057)),
                               Art::Lit(Color::white()), {}, Quaternion::Euler(0, 0, 90),
                               {kRadius * 2.04f, 0.3f, kRadius * 2.04f});
  face(ball->transform(), style);
  GameObject* head = Child("Head", ball->transform(), {0.f, kRadius + 0.5f, 0.f});

  GameObject* hatGo = Child("Hat", body->transform(), {0.f, kRadius * 0.72f, 0.f});
  ragdollPart(hatGo, 3.f, 0.45f, {0.f, 0.3f, 0.f}, true);
  hr::Renderer* hatColour = hat(hatGo, style);

  // The mittens hang on the ball and fly with it.
  auto mitten = Art::Lit(Color::Hex(0x343a40));
  GameObject* hands[2];
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.f : 1.f;
    hands[i] = MeshChild(i == 0 ? "HandL" : "HandR", ball->transform(), part(), mitten,
                         {side * (kRadius + 0.2f), -0.35f, 0.25f}, Quaternion::identity(), Vector3::one() * 0.45f);
  }
  // Snow kicked up under the ball: no rigid body, so it stays on the road as a little drift
  // when the racer flies apart.
  MeshChild("DummySnow", body->transform(), part(), Art::Lit(Color(0.92f, 0.95f, 1.f)), {0.f, -kRadius + 0.05f, -0.35f},
            Quaternion::identity(), {1.3f, 0.22f, 1.f});

  GameObject* flag = Child("TypeFlag", root->transform(), {0.f, kRadius + 1.5f, 0.f});
  auto* sprite = flag->AddComponent<hr::SpriteRenderer>();
  sprite->size = {0.9f, 1.125f};
  // Readable down the road; one passing between the camera and the racer fades away instead
  // of covering the view.
  sprite->nearFadeStart = 7.5f;
  sprite->nearFadeEnd = 4.5f;
  sprite->maxScreenHeight = 0.09f;

  auto* pose = body->AddComponent<EnemyPose>();
  pose->anim = anim;
  pose->enemy = enemy;
  pose->ball = ball->transform();
  pose->handL = hands[0]->transform();
  pose->handR = hands[1]->transform();
  auto* spin = body->AddComponent<BandSpin>();
  spin->anim = anim;
  spin->band = band->transform();
  spin->racer = enemy;
  spin->radius = kRadius;

  enemy->renders = {SceneKit::RendererOf(skin), hatColour};
  enemy->typeFlag = flag->transform();
  enemy->head = head->transform();
  enemy->body = body->transform();
  enemy->cc = cc;
  enemy->anim = anim;
  enemy->au = au;
  enemy->rayPoint = Child("RayPoint", root->transform(), {0.f, 0.3f, 0.f})->transform();
  enemy->exploPoint = Child("ExploPoint", root->transform(), {0.f, -0.6f, -0.8f})->transform();
  coarsenFar(root);
  // Filed by name: the next race scene's template replaces this one.
  hr::Engine::current().makeTemplate(root, root->name());
  return root;
}

}  // namespace OpponentRig
