#include "content/scene/WorldBounds.h"

#include <algorithm>
#include <cmath>

#include "content/art/Art.h"
#include "content/art/MeshBuilder.h"
#include "content/scene/SceneKit.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;

namespace {

constexpr int kCatcherSamples = 10;
constexpr float kCatcherReach = 60.f;  // beside the road, each way
constexpr float kRavineDepth = 14.f;   // the ravine floors lie this far under the road line

}  // namespace

std::shared_ptr<hr::Mesh> WorldBounds::wallMesh(int from, int to, float side, float bottom, float top) const {
  MeshBuilder b;
  const float x = side * level_.roadWidth * 0.5f;
  for (int i = from; i < to; ++i) {
    const TrackFrame& f0 = path_.samples()[static_cast<size_t>(i)];
    const TrackFrame& f1 = path_.samples()[static_cast<size_t>(i + 1)];
    // Facing the road.
    Vector3 a = f0.at(x, bottom), p = f0.at(x, top), c = f1.at(x, top), d = f1.at(x, bottom);
    if (Vector3::Dot(Vector3::Cross(p - a, c - a), f0.side * -side) >= 0.f)
      b.flatQuad(a, p, c, d, Color::white());
    else
      b.flatQuad(d, c, p, a, Color::white());
  }
  return b.finish();
}

void WorldBounds::build(hr::Transform* parent, const std::vector<std::pair<int, int>>& pieces) const {
  GameObject* root = Child("WorldBounds", parent);
  const float rail = level_.railHeight;
  for (auto [from, to] : pieces)
    for (float side : {-1.f, 1.f}) {
      GameObject* wall = Child(side < 0 ? "WallL" : "WallR", root->transform());
      wall->AddComponent<hr::MeshCollider>()->set_sharedMesh(wallMesh(from, to, side, rail, rail + kWallHeight));
    }

  // Over each gap, from the ravine floor to the top of the walls, unseen like the others: a
  // drawn one stood over the rails of the run-up and filled the sides of the screen.
  const int last = static_cast<int>(path_.samples().size()) - 1;
  for (const auto& g : path_.gaps()) {
    int from = std::max(0, path_.indexAt(g.from) - 1), to = std::min(last, path_.indexAt(g.to) + 2);
    for (float side : {-1.f, 1.f}) {
      auto mesh = wallMesh(from, to, side, -kRavineDepth, rail + kWallHeight);
      GameObject* wall = Child("GapWall", root->transform());
      wall->AddComponent<hr::MeshCollider>()->set_sharedMesh(mesh);
    }
  }
  catchers(root->transform());
}

void WorldBounds::catchers(hr::Transform* parent) const {
  const auto& s = path_.samples();
  const int n = static_cast<int>(s.size());
  if (n < 2) return;
  // Under the track, chunk by chunk, level across so the banking of a curve can't lift one
  // into the road.
  const float width = level_.roadWidth + 2.f * kCatcherReach;
  for (int i = 0; i < n - 1; i += kCatcherSamples) {
    int j = std::min(i + kCatcherSamples, n - 1);
    Vector3 a = s[static_cast<size_t>(i)].position, b = s[static_cast<size_t>(j)].position;
    Vector3 along = b - a;
    Vector3 mid = (a + b) * 0.5f;
    GameObject* go = Child("Catcher", parent, mid, Quaternion::LookRotation(along, Vector3::up()));
    SceneKit::TriggerBox(go, {width, kFloorDepth, along.magnitude() + 4.f}, "Stone", {0, -kFloorDepth * 1.5f, 0});
  }
  // And far below everything, whatever got past them.
  Vector3 lo = s.front().position, hi = lo;
  for (const TrackFrame& f : s) {
    lo = Vector3::Min(lo, f.position);
    hi = Vector3::Max(hi, f.position);
  }
  const float margin = 400.f;
  Vector3 centre{(lo.x + hi.x) * 0.5f, lo.y - 120.f, (lo.z + hi.z) * 0.5f};
  GameObject* abyss = Child("Abyss", parent, centre);
  SceneKit::TriggerBox(abyss, {hi.x - lo.x + 2.f * margin, 40.f, hi.z - lo.z + 2.f * margin}, "Stone");
}
