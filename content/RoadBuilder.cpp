/*
 * Turns a sampled track path into scene objects: road pieces, rails and snow banks, plus a ravine
 * floor under each gap. build() asks pieces() for sample ranges that keep clear of the gaps,
 * passes each range to the mesh makers and hangs the results under the given parent. Neighbouring
 * pieces share their boundary sample, and texture, stripes and noise are keyed on the sample's
 * index in the whole path rather than in the piece, so pattern and shape carry on across a joint.
 */
#include "content/RoadBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/Art.h"
#include "content/MeshBuilder.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/MeshCollider.h"

using hr::Color;
using hr::GameObject;
using hr::Vector3;

namespace {

// Counted in steps between samples, so a full piece has 21 rows of vertices.
constexpr int kPieceSamples = 20;
constexpr float kRunUpGuard = 40.f;  // no piece boundary this close before a gap
constexpr float kRailWidth = 0.6f;
constexpr float kBankWidth = 34.f;

// The same (i, j) gives the same value in [0, 1] on every call, which lets two pieces compute
// identical bank points at their shared sample.
float noise(int i, int j) {
  unsigned x = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return static_cast<float>(x & 0xffff) / 65535.f;
}

// Adds a flat quad whose face looks along `facing`, whatever order the corners came in.
void facingQuad(MeshBuilder& b, Vector3 a, Vector3 p, Vector3 c, Vector3 d, Vector3 facing, Color col) {
  // Only a, p and c are tested, so the corners must go round the outline in order, either way. The
  // other branch walks them backwards, which flips both winding and normal.
  if (Vector3::Dot(Vector3::Cross(p - a, c - a), facing) >= 0.f)
    b.flatQuad(a, p, c, d, col);
  else
    b.flatQuad(d, c, p, a, col);
}

GameObject* meshObject(const std::string& name, hr::Transform* parent, std::shared_ptr<hr::Mesh> mesh,
                       std::shared_ptr<hr::Material> mat) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  go->AddComponent<hr::MeshFilter>()->mesh = mesh;
  auto* r = go->AddComponent<hr::MeshRenderer>();
  r->set_sharedMaterial(std::move(mat));
  r->castShadows = false;
  return go;
}

}  // namespace

// Returns inclusive sample ranges. A run of a single sample between gaps yields nothing, since a
// strip needs two rows.
std::vector<std::pair<int, int>> RoadBuilder::pieces() const {
  std::vector<std::pair<int, int>> out;
  const int n = static_cast<int>(path_.samples().size());
  auto guarded = [&](int i) {
    float s = path_.spacing() * static_cast<float>(i);
    for (const auto& g : path_.gaps())
      if (s > g.from - kRunUpGuard && s <= g.from) return true;
    return false;
  };
  int i = 0;
  while (i < n) {
    while (i < n && path_.isGap(i)) ++i;
    // i is n here when the path ends in a gap, and n - 1 when one lone sample is left.
    if (i >= n - 1) break;
    int runEnd = i;
    while (runEnd + 1 < n && !path_.isGap(runEnd + 1)) ++runEnd;
    int start = i;
    while (start < runEnd) {
      int end = std::min(start + kPieceSamples, runEnd);
      // Pull a boundary that would fall on a run-up back to where the run-up begins, or
      // stretch the piece to the gap when that is too close.
      if (end < runEnd && guarded(end)) {
        // With spacing 1 and a gap from 100, samples 61 to 100 are guarded. From start 50 the end
        // moves from 70 back to 60; the next piece, from 60, has no room to pull back and runs on
        // to runEnd, longer than kPieceSamples.
        int back = end;
        while (back > start && guarded(back)) --back;
        end = back - start >= 4 ? back : runEnd;
      }
      out.push_back({start, end});
      start = end;
    }
    i = runEnd + 1;
  }
  return out;
}

std::shared_ptr<hr::Mesh> RoadBuilder::surfaceMesh(int from, int to) const {
  MeshBuilder b;
  const float w = level_.roadWidth;
  const int cols = 4;
  for (int i = from; i <= to; ++i) {
    const TrackFrame& f = path_.samples()[static_cast<size_t>(i)];
    float v = path_.spacing() * static_cast<float>(i) / 8.f;
    for (int j = 0; j <= cols; ++j) {
      float u = static_cast<float>(j) / cols;
      b.vertex(f.at((u - 0.5f) * w), f.normal, {u, v});
    }
  }
  for (int i = 0; i < to - from; ++i)
    for (int j = 0; j < cols; ++j) {
      // Each row holds cols + 1 = 5 vertices, so i = 1, j = 2 gives l0 = 7, r0 = 8, l1 = 12, r1 =
      // 13.
      uint32_t l0 = static_cast<uint32_t>(i * (cols + 1) + j), r0 = l0 + 1;
      uint32_t l1 = l0 + cols + 1, r1 = l1 + 1;
      b.quad(l0, l1, r1, r0);
    }
  // The edges of the slab, so a gap shows a road with thickness.
  for (int end : {from, to}) {
    const TrackFrame& f = path_.samples()[static_cast<size_t>(end)];
    Vector3 facing = end == from ? -f.dir : f.dir;
    facingQuad(b, f.at(-w * 0.5f), f.at(w * 0.5f), f.at(w * 0.5f, -1.5f), f.at(-w * 0.5f, -1.5f), facing,
               Color::Hex(0x364fc7));
  }
  return b.finish();
}

// side is -1 or 1 and mirrors both the offsets and the facing directions. facingQuad sorts out the
// winding, so the same corner lists serve both rails. Only the inner, top and outer faces are
// made.
std::shared_ptr<hr::Mesh> RoadBuilder::railMesh(int from, int to, float side) const {
  MeshBuilder b;
  const float inner = side * level_.roadWidth * 0.5f, outer = side * (level_.roadWidth * 0.5f + kRailWidth);
  const float h = level_.railHeight;
  for (int i = from; i < to; ++i) {
    const TrackFrame& f0 = path_.samples()[static_cast<size_t>(i)];
    const TrackFrame& f1 = path_.samples()[static_cast<size_t>(i + 1)];
    // Two segments per colour: 0 and 1 are white, 2 and 3 red.
    Color col = (i / 2) % 2 ? Color::Hex(0xff4d6d) : Color::white();
    facingQuad(b, f0.at(inner, -0.2f), f0.at(inner, h), f1.at(inner, h), f1.at(inner, -0.2f), f0.side * -side, col);
    facingQuad(b, f0.at(inner, h), f0.at(outer, h), f1.at(outer, h), f1.at(inner, h), f0.normal, col);
    facingQuad(b, f0.at(outer, h), f0.at(outer, -1.f), f1.at(outer, -1.f), f1.at(outer, h), f0.side * side,
               col * 0.85f);
  }
  return b.finish();
}

std::shared_ptr<hr::Mesh> RoadBuilder::bankMesh(int from, int to, float side) const {
  MeshBuilder b;
  const int cols = 8;
  const float start = level_.roadWidth * 0.5f + kRailWidth;
  for (int i = from; i <= to; ++i) {
    const TrackFrame& f = path_.samples()[static_cast<size_t>(i)];
    for (int j = 0; j <= cols; ++j) {
      // Columns run left to right across the bank, like the road's.
      int k = side > 0 ? j : cols - j;
      float t = static_cast<float>(k) / cols;
      // Squaring t crowds the columns near the rail: halfway, at t = 0.5, a point is only 8.5 of
      // the 34 units out.
      float across = side * (start + kBankWidth * t * t);
      // A snow lip by the rail, then the mountainside falling away.
      float h = k == 0 ? -1.f : 1.2f * std::sin(t * 3.1f) - 9.f * t * t + 1.5f * noise(i, k) * t;
      Vector3 p = f.at(0.f) + f.side * across;
      // The height goes along world y, not the frame's normal. The first column drops by 1, the
      // same depth at which the rail's outer face ends.
      p.y += h;
      float shade = 0.9f + 0.1f * noise(i * 3, k);
      b.vertex(p, Vector3::up(), {}, Color(0.92f * shade, 0.95f * shade, 1.f * shade));
    }
  }
  for (int i = 0; i < to - from; ++i)
    for (int j = 0; j < cols; ++j) {
      uint32_t l0 = static_cast<uint32_t>(i * (cols + 1) + j), r0 = l0 + 1;
      uint32_t l1 = l0 + cols + 1, r1 = l1 + 1;
      b.quad(l0, l1, r1, r0);
    }
  auto mesh = b.finish();
  // The up vectors passed to vertex() are placeholders; real normals need the whole triangle list,
  // so this has to follow finish().
  mesh->RecalculateNormals();
  return mesh;
}

// The returned list holds the road pieces only; rails, banks and ravine floors are created but not
// reported. Objects of a kind share one material, so changing it on one changes them all.
std::vector<GameObject*> RoadBuilder::build(hr::Transform* parent) {
  const int roadLayer = hr::LayerMask::NameToLayer("Road");
  auto roadMat = Art::Lit(Color::white(), Art::RoadTexture());
  auto railMat = Art::Lit(Color::white());
  auto snowMat = Art::Lit(Color::white());
  std::vector<GameObject*> roads;
  int k = 0;
  for (auto [from, to] : pieces()) {
    auto surface = surfaceMesh(from, to);
    GameObject* road = meshObject("Road_" + std::to_string(k), parent, surface, roadMat);
    road->set_tag("Road");
    road->set_layer(roadLayer);
    // Collision uses the very mesh that is drawn.
    road->AddComponent<hr::MeshCollider>()->set_sharedMesh(surface);
    roads.push_back(road);
    for (float side : {-1.f, 1.f}) {
      auto rail = railMesh(from, to, side);
      GameObject* r = meshObject((side < 0 ? "RailL_" : "RailR_") + std::to_string(k), parent, rail, railMat);
      r->AddComponent<hr::MeshCollider>()->set_sharedMesh(rail);
      // Unlike road and rails, the banks get no collider.
      meshObject((side < 0 ? "BankL_" : "BankR_") + std::to_string(k), parent, bankMesh(from, to, side), snowMat);
    }
    ++k;
  }
  // A snowy ravine floor under each gap: nothing to land on, but the ground is there.
  for (const auto& g : path_.gaps()) {
    // The floor reaches 6 units past both ends of the gap, under the road on either side.
    TrackFrame a = path_.frameAt(g.from - 6.f), c = path_.frameAt(g.to + 6.f);
    float w = level_.roadWidth * 0.5f + 20.f;
    MeshBuilder b;
    Vector3 drop(0, -14.f, 0);
    facingQuad(b, a.at(-w) + drop, c.at(-w) + drop, c.at(w) + drop, a.at(w) + drop, Vector3::up(),
               Color(0.85f, 0.9f, 1.f));
    auto floor = b.finish();
    GameObject* f = meshObject("Ravine", parent, floor, snowMat);
    f->set_tag("Road");
    f->set_layer(roadLayer);
    f->AddComponent<hr::MeshCollider>()->set_sharedMesh(floor);
  }
  return roads;
}
