#include "content/scene/RoadBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/art/Art.h"
#include "content/art/MeshBuilder.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/MeshCollider.h"

using hr::Color;
using hr::GameObject;
using hr::Vector3;

namespace {

constexpr int kPieceSamples = 20;
constexpr float kRunUpGuard = 40.f;  // no piece boundary this close before a gap
constexpr float kRailWidth = 0.6f;
constexpr float kBankWidth = 34.f;

float noise(int i, int j) {
  unsigned x = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return static_cast<float>(x & 0xffff) / 65535.f;
}

// Adds a flat quad whose face looks along `facing`, whatever order the corners came in.
void facingQuad(MeshBuilder& b, Vector3 a, Vector3 p, Vector3 c, Vector3 d, Vector3 facing, Color col) {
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
    if (i >= n - 1) break;
    int runEnd = i;
    while (runEnd + 1 < n && !path_.isGap(runEnd + 1)) ++runEnd;
    int start = i;
    while (start < runEnd) {
      int end = std::min(start + kPieceSamples, runEnd);
      // Pull a boundary that would fall on a run-up back to where the run-up begins, or
      // stretch the piece to the gap when that is too close.
      if (end < runEnd && guarded(end)) {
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

std::shared_ptr<hr::Mesh> RoadBuilder::railMesh(int from, int to, float side) const {
  MeshBuilder b;
  const float inner = side * level_.roadWidth * 0.5f, outer = side * (level_.roadWidth * 0.5f + kRailWidth);
  const float h = level_.railHeight;
  for (int i = from; i < to; ++i) {
    const TrackFrame& f0 = path_.samples()[static_cast<size_t>(i)];
    const TrackFrame& f1 = path_.samples()[static_cast<size_t>(i + 1)];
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
  // Columns up to `cols` follow the bank profile the trees stand on; two more drop the
  // mountainside away steeply, so the view past the bank shows slopes and not a flat sheet.
  const int cols = 8, outer = 2, all = cols + outer;
  const float start = level_.roadWidth * 0.5f + kRailWidth;
  const Color snow(0.96f, 0.98f, 1.f), shadow(0.64f, 0.74f, 0.92f), rock(0.36f, 0.39f, 0.46f);
  for (int i = from; i <= to; ++i) {
    const TrackFrame& f = path_.samples()[static_cast<size_t>(i)];
    for (int j = 0; j <= all; ++j) {
      // Columns run left to right across the bank, like the road's.
      int k = side > 0 ? j : all - j;
      float t = static_cast<float>(std::min(k, cols)) / cols;
      float across = start + kBankWidth * t * t;
      // A snow lip by the rail, then the mountainside falling away.
      float h = k == 0 ? -1.f : 1.2f * std::sin(t * 3.1f) - 9.f * t * t + 1.5f * noise(i, k) * t;
      if (k > cols) {
        float o = static_cast<float>(k - cols);
        across += 14.f * o;
        h -= (9.f + 6.f * noise(i, k)) * o * o;
      }
      Vector3 p = f.at(0.f) + f.side * (side * across);
      p.y += h;
      // Snow in the open, blue where the slope turns away, rock showing through on the steep
      // outer fall and in blotches further in.
      Color c = Color::Lerp(snow, shadow, std::min(1.f, t * t * 0.9f + 0.25f * noise(i * 3, k)));
      float rocky = k > cols ? 0.45f + 0.5f * noise(i / 2, k * 7) : (t > 0.4f && noise(i / 3, k * 5) > 0.8f ? 0.7f : 0.f);
      b.vertex(p, Vector3::up(), {}, Color::Lerp(c, rock, rocky));
    }
  }
  for (int i = 0; i < to - from; ++i)
    for (int j = 0; j < all; ++j) {
      uint32_t l0 = static_cast<uint32_t>(i * (all + 1) + j), r0 = l0 + 1;
      uint32_t l1 = l0 + all + 1, r1 = l1 + 1;
      b.quad(l0, l1, r1, r0);
    }
  auto mesh = b.finish();
  mesh->RecalculateNormals();
  return mesh;
}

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
    road->AddComponent<hr::MeshCollider>()->set_sharedMesh(surface);
    roads.push_back(road);
    for (float side : {-1.f, 1.f}) {
      auto rail = railMesh(from, to, side);
      GameObject* r = meshObject((side < 0 ? "RailL_" : "RailR_") + std::to_string(k), parent, rail, railMat);
      r->AddComponent<hr::MeshCollider>()->set_sharedMesh(rail);
      meshObject((side < 0 ? "BankL_" : "BankR_") + std::to_string(k), parent, bankMesh(from, to, side), snowMat);
    }
    ++k;
  }
  // A snowy ravine floor under each gap: nothing to land on, but the ground is there, with
  // drifts and rock showing through.
  for (const auto& g : path_.gaps()) {
    const float d0 = g.from - 6.f, d1 = g.to + 6.f;
    const float w = level_.roadWidth * 0.5f + 20.f;
    const int along = 10, across = 8;
    MeshBuilder b;
    for (int i = 0; i <= along; ++i) {
      TrackFrame f = path_.frameAt(d0 + (d1 - d0) * static_cast<float>(i) / along);
      for (int j = 0; j <= across; ++j) {
        float x = -w + 2.f * w * static_cast<float>(j) / across;
        float n = noise(i + 7 * static_cast<int>(g.from), j);
        Vector3 p = f.at(x) + Vector3(0, -14.f + 1.6f * n - 0.8f, 0);
        Color c = Color::Lerp(Color(0.9f, 0.94f, 1.f), Color(0.72f, 0.8f, 0.94f), n);
        if (noise(i * 5, j + 11) > 0.82f) c = Color::Lerp(c, Color(0.45f, 0.48f, 0.55f), 0.75f);
        b.vertex(p, Vector3::up(), {}, c);
      }
    }
    for (int i = 0; i < along; ++i)
      for (int j = 0; j < across; ++j) {
        uint32_t a = static_cast<uint32_t>(i * (across + 1) + j);
        uint32_t c = a + across + 1;
        b.quad(a, c, c + 1, a + 1);  // left to right and along, as the banks
      }
    auto floor = b.finish();
    floor->RecalculateNormals();
    GameObject* f = meshObject("Ravine", parent, floor, snowMat);
    f->set_tag("Road");
    f->set_layer(roadLayer);
    f->AddComponent<hr::MeshCollider>()->set_sharedMesh(floor);
  }
  return roads;
}
