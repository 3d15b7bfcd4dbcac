#include "content/slider/TubeTrack.h"

#include <algorithm>
#include <cmath>

#include "content/art/Art.h"
#include "content/art/MeshBuilder.h"
#include "content/scene/SceneKit.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/Renderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/track/WaypointScript.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector2;
using hr::Vector3;
using SceneKit::Child;

namespace {

constexpr int kPieceRows = 16;         // samples of one surface piece at most
constexpr float kShell = 0.35f;        // thickness of the walls, seen at their tops and ends
constexpr float kRoadVolume = 12.f;    // length of one "Road" volume on a plain stretch
constexpr float kVolumeMargin = 1.5f;  // the volumes reach this far past the surface
constexpr float kBankWidth = 36.f;
constexpr float kOverSurface = 0.2f;   // the "Road" volumes' top over the road's highest point
// The racer's trigger round its body, the boxes' overlap and a physics step's travel.
constexpr float kBodyReach = 1.5f;

// A distance just before `d`: the shape a piece ending at a change of shape has at its end.
float before(float d) { return d - 1e-3f; }

int columns(const TubeShape& s) { return s.closed ? 40 : 26; }

// The across of column j of `cols`, from one edge of the surface to the other.
float columnAcross(const TubeShape& s, int j, int cols) {
  return s.reach() * (2.f * static_cast<float>(j) / static_cast<float>(cols) - 1.f);
}

// Adds a quad whose face looks along `facing`, whatever order the corners came in, with its
// own four vertices so that it keeps its own colour.
void facingQuad(MeshBuilder& b, const Vector3 (&p)[4], const Vector3 (&n)[4], Vector3 facing, Color c) {
  uint32_t v[4];
  for (int k = 0; k < 4; ++k) v[k] = b.vertex(p[k], n[k], {}, c);
  if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), facing) >= 0.f)
    b.quad(v[0], v[1], v[2], v[3]);
  else
    b.quad(v[3], v[2], v[1], v[0]);
}

GameObject* drawn(const std::string& name, hr::Transform* parent, std::shared_ptr<hr::Mesh> mesh,
                  std::shared_ptr<hr::Material> mat) {
  GameObject* go = SceneKit::MeshChild(name, parent, std::move(mesh), std::move(mat));
  SceneKit::RendererOf(go)->castShadows = false;
  return go;
}

// The look of a quad of the surface: bands across the track every few units, so the speed
// reads, in the colours of the stretch.
Color surfaceColour(const TubeShape& s, const TubeSection* sec, float across, int band) {
  const bool floor = std::fabs(across) <= s.floorHalf;
  const bool odd = band % 2 != 0;
  // Ice-blue road with a darker lane down its middle, so the floor reads against the snow.
  const bool lane = std::fabs(across) < 1.2f;
  if (!sec) {
    if (floor) return lane ? Color::Hex(odd ? 0x4dabf7 : 0x74c0fc) : Color::Hex(odd ? 0x99d0fa : 0xb7defc);
    return Color::Hex(odd ? 0x339af0 : 0xe7f5ff);
  }
  if (sec->kind == TubeSection::Kind::Boards) {
    if (floor) return lane ? Color::Hex(odd ? 0x4dabf7 : 0x74c0fc) : Color::Hex(odd ? 0x99d0fa : 0xb7defc);
    return Color::Hex(odd ? 0xff922b : 0xffd43b);
  }
  if (floor) return lane ? Color::Hex(odd ? 0x9775fa : 0xb197fc) : Color::Hex(odd ? 0xc0aafc : 0xd0bfff);
  return Color::Hex(odd ? 0x5f3dc4 : 0x845ef7);
}

}  // namespace

std::vector<std::pair<float, float>> TubeTrack::pieces() const {
  const float length = model_.path.length();
  std::vector<float> jumps;
  for (const TubeSection& sec : model_.level.sections) {
    if (sec.kind == TubeSection::Kind::Tunnel) jumps.push_back(sec.at + TubeLayout::kMorph);
    jumps.push_back(sec.at + sec.length);
  }
  std::sort(jumps.begin(), jumps.end());
  std::vector<std::pair<float, float>> out;
  const float most = model_.path.spacing() * kPieceRows;
  float from = 0.f;
  while (from < length - 1e-3f) {
    float to = std::min(from + most, length);
    for (float j : jumps)
      if (j > from + 1e-3f && j < to) {
        to = j;
        break;
      }
    out.push_back({from, to});
    from = to;
  }
  return out;
}

std::vector<float> TubeTrack::rows(float from, float to) const {
  std::vector<float> r{from};
  const float step = model_.path.spacing();
  for (float d = (std::floor(from / step) + 1.f) * step; d < to - 1e-3f; d += step) r.push_back(d);
  r.push_back(to);
  return r;
}

std::shared_ptr<hr::Mesh> TubeTrack::surfaceMesh(float from, float to) const {
  const std::vector<float> r = rows(from, to);
  const int cols = columns(model_.layout.shapeAt(from));
  MeshBuilder b;
  for (size_t i = 0; i < r.size(); ++i) {
    const TrackFrame f = model_.path.frameAt(r[i]);
    const TubeShape shape = model_.layout.shapeAt(i + 1 == r.size() ? before(r[i]) : r[i]);
    for (int j = 0; j <= cols; ++j) {
      const float across = columnAcross(shape, j, cols);
      const Vector2 p = shape.point(across), n = shape.normal(across);
      b.vertex(f.at(p.x, p.y), (f.side * n.x + f.normal * n.y).normalized());
    }
  }
  const auto c = static_cast<uint32_t>(cols + 1);
  for (uint32_t i = 0; i + 1 < r.size(); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(cols); ++j) {
      const uint32_t a = i * c + j;
      // Clockwise seen from inside the tube: next row, then across to the right.
      b.quad(a, a + c, a + c + 1, a + 1);
    }
  return b.finish();
}

std::shared_ptr<hr::Mesh> TubeTrack::drawnMesh(float from, float to) const {
  const std::vector<float> r = rows(from, to);
  const int cols = columns(model_.layout.shapeAt(from));
  const TubeSection* sec = model_.layout.sectionAt(from + 1e-3f);
  MeshBuilder b;
  struct Row {
    TrackFrame f;
    TubeShape shape;
  };
  std::vector<Row> rs;
  for (size_t i = 0; i < r.size(); ++i)
    rs.push_back({model_.path.frameAt(r[i]), model_.layout.shapeAt(i + 1 == r.size() ? before(r[i]) : r[i])});
  auto inner = [&](const Row& row, float across, float lift = 0.f) {
    const Vector2 p = row.shape.point(across), n = row.shape.normal(across);
    return row.f.at(p.x + n.x * lift, p.y + n.y * lift);
  };
  auto normal = [&](const Row& row, float across) {
    const Vector2 n = row.shape.normal(across);
    return (row.f.side * n.x + row.f.normal * n.y).normalized();
  };
  const float step = model_.path.spacing();
  for (size_t i = 0; i + 1 < rs.size(); ++i) {
    const int band = static_cast<int>(std::floor(r[i] / (2.f * step)));
    for (int j = 0; j < cols; ++j) {
      const float a0 = columnAcross(rs[i].shape, j, cols), a1 = columnAcross(rs[i].shape, j + 1, cols);
      const float b0 = columnAcross(rs[i + 1].shape, j, cols), b1 = columnAcross(rs[i + 1].shape, j + 1, cols);
      const Vector3 n0 = normal(rs[i], (a0 + a1) * 0.5f);
      const Color col = surfaceColour(rs[i].shape, sec, (a0 + a1) * 0.5f, band);
      // The inside, then the outside of the shell facing away.
      facingQuad(b, {inner(rs[i], a0), inner(rs[i + 1], b0), inner(rs[i + 1], b1), inner(rs[i], a1)},
                 {normal(rs[i], a0), normal(rs[i + 1], b0), normal(rs[i + 1], b1), normal(rs[i], a1)}, n0, col);
      facingQuad(b,
                 {inner(rs[i], a0, -kShell), inner(rs[i + 1], b0, -kShell), inner(rs[i + 1], b1, -kShell),
                  inner(rs[i], a1, -kShell)},
                 {-normal(rs[i], a0), -normal(rs[i + 1], b0), -normal(rs[i + 1], b1), -normal(rs[i], a1)}, -n0,
                 Color::Hex(0x9fb7cc));
    }
    // The top of each wall, where an open shape ends.
    if (!rs[i].shape.closed)
      for (float side : {-1.f, 1.f}) {
        const float ea = side * rs[i].shape.reach(), eb = side * rs[i + 1].shape.reach();
        const Vector3 up = normal(rs[i], ea);
        const Vector3 out = Vector3::Cross(rs[i].f.dir, up).normalized() * side;
        facingQuad(b, {inner(rs[i], ea), inner(rs[i + 1], eb), inner(rs[i + 1], eb, -kShell), inner(rs[i], ea, -kShell)},
                   {out, out, out, out}, out, Color::white());
      }
  }
  // The ends of the piece: the shell's section, seen where a wall starts or stops.
  for (size_t e : {size_t{0}, rs.size() - 1}) {
    const Vector3 facing = e == 0 ? -rs[e].f.dir : rs[e].f.dir;
    for (int j = 0; j < cols; ++j) {
      const float a0 = columnAcross(rs[e].shape, j, cols), a1 = columnAcross(rs[e].shape, j + 1, cols);
      facingQuad(b, {inner(rs[e], a0), inner(rs[e], a1), inner(rs[e], a1, -kShell), inner(rs[e], a0, -kShell)},
                 {facing, facing, facing, facing}, facing, Color::white());
    }
  }
  return b.finish();
}

std::shared_ptr<hr::Mesh> TubeTrack::banksMesh(float from, float to) const {
  // Snow on either side at the floor's level, falling away: the tube lies in a snowfield.
  const std::vector<float> r = rows(from, to);
  MeshBuilder b;
  const Color snow(0.96f, 0.98f, 1.f), shade(0.78f, 0.85f, 0.95f);
  for (float side : {-1.f, 1.f})
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const TrackFrame f0 = model_.path.frameAt(r[i]), f1 = model_.path.frameAt(r[i + 1]);
      const TubeShape s0 = model_.layout.shapeAt(r[i]), s1 = model_.layout.shapeAt(before(r[i + 1]));
      const float x0 = s0.point(s0.reach()).x, x1 = s1.point(s1.reach()).x;
      const float start0 = std::max(x0, s0.floorHalf + s0.radius) + kShell, start1 = std::max(x1, s1.floorHalf + s1.radius) + kShell;
      constexpr int kCols = 4;
      for (int k = 0; k < kCols; ++k) {
        auto at = [&](const TrackFrame& f, float start, int kk) {
          const float t = static_cast<float>(kk) / kCols;
          return f.at(side * (start + kBankWidth * t), (kk == 0 ? 0.2f : 0.f) - 10.f * t * t);
        };
        const Vector3 p[4] = {at(f0, start0, k), at(f1, start1, k), at(f1, start1, k + 1), at(f0, start0, k + 1)};
        const Vector3 n = f0.normal;
        facingQuad(b, p, {n, n, n, n}, f0.normal, k % 2 ? shade : snow);
      }
    }
  return b.finish();
}

void TubeTrack::volumes(hr::Transform* parent) const {
  const TubeShape road = model_.layout.roadShape();
  const float roadX = road.point(road.reach()).x, roadTop = road.point(road.reach()).y;
  const float R = model_.level.radius, F = model_.level.floorWidth * 0.5f;
  // A box over the track between two distances (a straight stretch), its cross-section given
  // by its extent to the right and its height over the floor, both from the centre line.
  auto box = [&](const std::string& tag, float from, float to, float x0, float x1, float y0, float y1) {
    const TrackFrame a = model_.path.frameAt(from), c = model_.path.frameAt(to);
    const TrackFrame m = model_.path.frameAt((from + to) * 0.5f);
    const Vector3 dir = (c.position - a.position).normalized();
    const Vector3 side = Vector3::Cross(m.normal, dir).normalized();
    const Vector3 up = Vector3::Cross(dir, side).normalized();
    const Vector3 centre = (a.position + c.position) * 0.5f + side * ((x0 + x1) * 0.5f) + up * ((y0 + y1) * 0.5f);
    GameObject* go = Child(tag, parent, centre, Quaternion::LookRotation(dir, up));
    SceneKit::TriggerBox(go, {x1 - x0, y1 - y0, Vector3::Distance(a.position, c.position) + 0.5f}, tag);
  };
  // Plain road: chained volumes over the whole width, just over the surface, so that a racer
  // flying off a wall where a board or a tunnel ends is in the air until it is down on the
  // road again (the body's trigger reaches a little below it).
  float from = 0.f;
  auto roadVolumes = [&](float a, float b) {
    for (float d = a; d < b - 1e-3f; d += kRoadVolume) {
      const float e = std::min(d + kRoadVolume, b);
      box("Road", d, e, -roadX - kVolumeMargin, roadX + kVolumeMargin, -1.f, roadTop + kOverSurface);
    }
  };
  const float reachX = std::max(roadX, F + R) + kVolumeMargin;
  for (const TubeSection& sec : model_.level.sections) {
    roadVolumes(from, sec.at);
    const float end = sec.at + sec.length;
    // The walls' volumes stop short of where the walls do by the reach of the body's
    // trigger, so a racer up a wall leaves them, into the air, as the wall under it ends.
    const float wallsEnd = end - kBodyReach;
    if (sec.kind == TubeSection::Kind::Boards) {
      // One volume a side for the whole board, so riding it never leaves one for the next.
      box("Road", sec.at, end, -F + 0.1f, F - 0.1f, -1.f, kOverSurface);
      box("Slider", sec.at, wallsEnd, F, reachX, -1.f, R + kVolumeMargin);
      box("Slider", sec.at, wallsEnd, -reachX, -F, -1.f, R + kVolumeMargin);
    } else {
      box("Suidao", sec.at, wallsEnd, -reachX, reachX, -1.f, 2.f * R + kVolumeMargin);
    }
    from = end;
  }
  roadVolumes(from, model_.path.length());
}

void TubeTrack::gates(hr::Transform* parent, Built& out) const {
  const TubeShape road = model_.layout.roadShape();
  const float halfSpan = road.point(road.reach()).x + 1.f;
  auto post = Art::Lit(Color::Hex(0x1c7ed6));
  auto gate = [&](const char* name, float at, std::shared_ptr<hr::Material> banner) {
    const TrackFrame f = model_.path.frameAt(at);
    GameObject* g = Child(name, parent, f.position, f.rotation());
    for (float side : {-1.f, 1.f})
      SceneKit::MeshChild("Post", g->transform(), Art::SharedCube(), post, {side * halfSpan, 3.f, 0}, Quaternion::identity(),
                          {0.6f, 6.f, 0.6f});
    SceneKit::MeshChild("Banner", g->transform(), Art::SharedCube(), banner, {0, 6.f, 0}, Quaternion::identity(),
                        {halfSpan * 2.f + 0.6f, 1.6f, 0.3f});
    return g;
  };
  GameObject* finish =
      gate("FinishGate", model_.level.finishDistance(), Art::Lit(Color::white(), Art::CheckerTexture(16, 2, Color::white(), Color::Hex(0x212529))));
  out.finishLine = finish->transform();
  // A bank of snow across the end of the run-out.
  const TrackFrame e = model_.path.frameAt(model_.path.length());
  SceneKit::MeshChild("EndBank", parent, Art::SharedCube(), Art::Lit(Color(0.95f, 0.97f, 1.f)), e.at(0.f, 1.5f),
                      e.rotation(), {halfSpan * 2.f + 4.f, 3.f, 3.f});
}

TubeTrack::Built TubeTrack::build() {
  Built out;
  out.root = Child("Track", nullptr);
  hr::Transform* t = out.root->transform();
  const int road = hr::LayerMask::NameToLayer("Road");
  auto tube = Art::Lit(Color::white());
  auto snow = Art::Lit(Color::white());
  for (auto [from, to] : pieces()) {
    GameObject* piece = drawn("Tube", t, drawnMesh(from, to), tube);
    // The probe's surface: the inside only, on the road layer.
    piece->set_layer(road);
    piece->set_tag("Untagged");
    piece->AddComponent<hr::MeshCollider>()->set_sharedMesh(surfaceMesh(from, to));
    drawn("Snow", t, banksMesh(from, to), snow);
  }
  volumes(Child("Volumes", t)->transform());
  gates(t, out);

  // The waypoints: right axis along the track, forward axis its up, every sample to the end.
  out.wayPoints = Child("WayPoints", nullptr);
  auto* list = out.wayPoints->AddComponent<WaypointScript>();
  const auto& s = model_.path.samples();
  for (size_t i = 0; i < s.size(); ++i) {
    GameObject* w = Child("WayPoint_" + std::to_string(i), out.wayPoints->transform(), s[i].position,
                          s[i].waypointRotation());
    list->points.push_back(w->transform());
  }
  return out;
}
