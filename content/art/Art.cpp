/*
 * Makes textures, materials and meshes from arithmetic alone, with no asset files. Textures start
 * as a blank() image and are filled pixel by pixel through put(); meshes are collected in a
 * MeshBuilder and handed over by finish(). Shapes centred on the origin may list triangles in
 * either order and let faceOutward() turn them, while the others must be wound correctly by hand.
 * Variation comes from hashes and seeds, so equal arguments give equal results. Except for
 * SharedCube(), each call builds a new object that the caller may change freely.
 */
#include "content/art/Art.h"

#include <cmath>

#include "content/art/MeshBuilder.h"
#include "engine/math/Mathf.h"

using hr::Color;
using hr::Texture;
using hr::Vector3;

namespace {

// Pixels are stored row by row, four bytes each in RGBA order. x and y must lie inside the
// texture, as no bounds are checked. Channels are clamped and then truncated, so 0.5 becomes 127.
void put(Texture& t, int x, int y, Color c) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4;
  t.pixels[i] = static_cast<uint8_t>(hr::Mathf::Clamp01(c.r) * 255.f);
  t.pixels[i + 1] = static_cast<uint8_t>(hr::Mathf::Clamp01(c.g) * 255.f);
  t.pixels[i + 2] = static_cast<uint8_t>(hr::Mathf::Clamp01(c.b) * 255.f);
  t.pixels[i + 3] = static_cast<uint8_t>(hr::Mathf::Clamp01(c.a) * 255.f);
}

// Starts as opaque white, since all four channels are 255.
std::shared_ptr<Texture> blank(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(static_cast<size_t>(w * h * 4), 255);
  return t;
}

// Cheap hash noise in [0, 1] for stable variation.
float hash(unsigned x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

namespace Art {

// Kerb stripes and dashes both repeat every 32 rows, which divides the height of 64, so the
// texture tiles along the road without a break. At one repeat per 8 units, a dash is 18 / 64 * 8 =
// 2.25 units long.
std::shared_ptr<Texture> RoadTexture() {
  const int w = 64, h = 64;
  auto t = blank(w, h);
  const Color deep = Color::Hex(0x3b5bdb), light = Color::Hex(0x5c7cfa);
  const Color kerbA = Color::Hex(0xff4d6d), kerbB = Color::white();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / w;
      // A soft gradient across, darker toward the edges.
      Color c = Color::Lerp(light, deep, std::fabs(u - 0.5f) * 2.f);
      c = c * (0.94f + 0.06f * hash(static_cast<unsigned>(x * 131 + y * 977)));
      // Resets alpha in case the noise factor scaled it along with the colour.
      c.a = 1.f;
      // The kerb and the lines below replace the gradient, noise included.
      if (x < 4 || x >= w - 4) c = ((y / 16) % 2) ? kerbA : kerbB;
      bool dash = (y % 32) < 18;
      if (dash && (std::abs(x - w / 3) <= 0 || std::abs(x - 2 * w / 3) <= 0)) c = Color(0.95f, 0.97f, 1.f);
      if (x == 5 || x == w - 6) c = Color(1.f, 0.85f, 0.2f);
      put(*t, x, y, c);
    }
  return t;
}

std::shared_ptr<Texture> ArrowTexture(Color base, Color arrow) {
  const int w = 32, h = 32;
  auto t = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Chevrons pointing along +v.
      int d = std::abs(x - w / 2);
      // d reaches 16, so y - d can fall to -16; adding 64 keeps the remainder positive without
      // shifting the pattern. At the centre rows 0 to 5 take the arrow colour, at d = 4 rows 4 to
      // 9. The period of 16 divides the height, so the chevrons tile.
      int k = (y - d + 64) % 16;
      put(*t, x, y, k < 6 ? arrow : base);
    }
  return t;
}

// The square at pixel (0, 0) has colour a. Odd counts put two squares of one colour side by side
// where the texture repeats.
std::shared_ptr<Texture> CheckerTexture(int cols, int rows, Color a, Color b) {
  const int cell = 8, w = cols * cell, h = rows * cell;
  auto t = blank(w, h);
  t->filterLinear = false;  // crisp squares
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(*t, x, y, ((x / cell + y / cell) % 2) ? b : a);
  return t;
}

// Each call makes its own material, but the texture is shared with whoever else holds it.
std::shared_ptr<hr::Material> Lit(Color c, std::shared_ptr<Texture> tex) {
  auto m = std::make_shared<hr::Material>("Lit");
  m->color = c;
  m->mainTexture = std::move(tex);
  return m;
}

std::shared_ptr<hr::Material> Unlit(Color c, std::shared_ptr<Texture> tex) {
  auto m = std::make_shared<hr::Material>("Unlit");
  m->color = c;
  m->mainTexture = std::move(tex);
  return m;
}

// Faces of a convex mesh around its centre, turned to look outward.
static void faceOutward(hr::Mesh& m) {
  // The corner sum points from the origin to the triangle, so a normal with a negative dot product
  // looks inward and two indices are swapped. This holds only for convex shapes with the origin
  // inside; a face in a plane through the origin gives 0 and stays as it is.
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) < 0.f) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

std::shared_ptr<hr::Mesh> Cube() {
  MeshBuilder b;
  b.box({}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}, Color::white());
  return b.finish();
}

// Built on the first call and kept until the program ends. All callers get the same mesh, so an
// edit by one shows in every prop that uses it.
std::shared_ptr<hr::Mesh> SharedCube() {
  static const std::shared_ptr<hr::Mesh> m = Cube();
  return m;
}

std::shared_ptr<hr::Mesh> Sphere(int segments, int rings) {
  MeshBuilder b;
  for (int i = 0; i <= rings; ++i) {
    float lat = hr::Mathf::PI * (static_cast<float>(i) / rings - 0.5f);
    // The loop runs to segments inclusive: the last column repeats the first one's position with u
    // = 1, so the texture does not run backwards across the seam. The defaults give 15 rows of 21
    // vertices.
    for (int j = 0; j <= segments; ++j) {
      float lon = hr::Mathf::PI * 2.f * static_cast<float>(j) / segments;
      Vector3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
      b.vertex(n * 0.5f, n, {static_cast<float>(j) / segments, static_cast<float>(i) / rings});
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      uint32_t a = static_cast<uint32_t>(i * (segments + 1) + j), c = a + static_cast<uint32_t>(segments + 1);
      b.triangle(a, c, c + 1);
      b.triangle(a, c + 1, a + 1);
    }
  auto m = b.finish();
  faceOutward(*m);
  return m;
}

// Side and caps need different normals at the same rim points, so they do not share vertices. Each
// segment adds 4 for the side and 3 for each cap, or 200 in all at 20 segments.
std::shared_ptr<hr::Mesh> Cylinder(int segments) {
  MeshBuilder b;
  for (int j = 0; j < segments; ++j) {
    float a0 = hr::Mathf::PI * 2.f * j / segments, a1 = hr::Mathf::PI * 2.f * (j + 1) / segments;
    Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    uint32_t v = b.vertex(d0 * 0.5f + Vector3(0, -0.5f, 0), d0);
    b.vertex(d0 * 0.5f + Vector3(0, 0.5f, 0), d0);
    b.vertex(d1 * 0.5f + Vector3(0, 0.5f, 0), d1);
    b.vertex(d1 * 0.5f + Vector3(0, -0.5f, 0), d1);
    b.quad(v, v + 1, v + 2, v + 3);
    for (float y : {-0.5f, 0.5f}) {
      Vector3 n{0, y * 2.f, 0};
      uint32_t c = b.vertex({0, y, 0}, n);
      uint32_t p0 = b.vertex(d0 * 0.5f + Vector3(0, y, 0), n);
      uint32_t p1 = b.vertex(d1 * 0.5f + Vector3(0, y, 0), n);
      b.triangle(c, p0, p1);
    }
  }
  auto m = b.finish();
  faceOutward(*m);
  return m;
}

std::shared_ptr<hr::Mesh> StripedBand(int stripes, hr::Color a, hr::Color c) {
  MeshBuilder b;
  // Three segments per stripe keep the band round even with few stripes. An odd stripe count
  // leaves two stripes of colour a touching where the circle closes.
  const int seg = stripes * 3;
  for (int j = 0; j < seg; ++j) {
    float a0 = hr::Mathf::PI * 2.f * j / seg, a1 = hr::Mathf::PI * 2.f * (j + 1) / seg;
    Vector3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    Color col = (j / 3) % 2 ? c : a;
    uint32_t v = b.vertex(d0 * 0.5f + Vector3(0, -0.5f, 0), d0, {}, col);
    b.vertex(d0 * 0.5f + Vector3(0, 0.5f, 0), d0, {}, col);
    b.vertex(d1 * 0.5f + Vector3(0, 0.5f, 0), d1, {}, col);
    b.vertex(d1 * 0.5f + Vector3(0, -0.5f, 0), d1, {}, col);
    b.quad(v, v + 1, v + 2, v + 3);
  }
  auto m = b.finish();
  faceOutward(*m);
  return m;
}

// Wound by hand because the base lies in the plane y = 0, where faceOutward() would get a dot
// product of 0 and could not decide.
std::shared_ptr<hr::Mesh> ConeMesh(int segments) {
  MeshBuilder b;
  for (int i = 0; i < segments; ++i) {
    float a0 = hr::Mathf::PI * 2.f * static_cast<float>(i) / static_cast<float>(segments);
    float a1 = hr::Mathf::PI * 2.f * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vector3 p0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, p1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
    Vector3 tip{0, 1, 0};
    Vector3 mid = ((p0 + p1) * 0.5f);
    // For radius 0.5 and height 1 the slope's normal rises half as much as it goes outward, hence
    // 0.25 against 0.5. The tip has no single direction, so each side gets its own tip vertex.
    Vector3 n = (Vector3{mid.x, 0.25f, mid.z}).normalized();
    uint32_t a = b.vertex(p0, (Vector3{p0.x, 0.25f, p0.z}).normalized());
    uint32_t c = b.vertex(p1, (Vector3{p1.x, 0.25f, p1.z}).normalized());
    uint32_t t = b.vertex(tip, n);
    // Angles grow counter-clockwise seen from above, so tip, p1, p0 is clockwise from outside.
    b.triangle(a, t, c);
    uint32_t o = b.vertex({0, 0, 0}, Vector3::down());
    uint32_t a2 = b.vertex(p0, Vector3::down());
    uint32_t c2 = b.vertex(p1, Vector3::down());
    b.triangle(o, a2, c2);
  }
  return b.finish();
}

std::shared_ptr<hr::Mesh> TreeMesh(int segments, bool trunk) {
  MeshBuilder b;
  if (trunk) b.box({0, 0.1f, 0}, {0.06f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.06f}, Color::Hex(0x6b4a2f));
  auto cone = ConeMesh(segments);
  // Each row is a tier's base height, radius and height. The tiers span 0.15 to 0.65, 0.4 to 0.8
  // and 0.62 to 1, so each starts inside the one below.
  const float levels[3][3] = {{0.15f, 0.55f, 0.5f}, {0.4f, 0.42f, 0.4f}, {0.62f, 0.3f, 0.38f}};
  for (int l = 0; l < 3; ++l) {
    float y = levels[l][0], r = levels[l][1], hgt = levels[l][2];
    Color green = Color::Lerp(Color::Hex(0x1f6f4a), Color::Hex(0x2f9e6a), l / 2.f);
    // Taken before the tier's vertices are added, because the cone's indices count from 0 and must
    // be shifted past what is already there.
    uint32_t base = b.count();
    for (size_t i = 0; i < cone->vertices.size(); ++i) {
      Vector3 p = cone->vertices[i];
      // Snow caps the upper part of each tier.
      Color c = p.y > 0.7f ? Color(0.93f, 0.96f, 1.f) : green;
      // The cone has radius 0.5, so r * 2 scales it to radius r. Cone vertices lie only at heights
      // 0 and 1, so just the tips are white and the colour blends down each side.
      b.vertex({p.x * r * 2.f, y + p.y * hgt, p.z * r * 2.f}, cone->normals[i], {}, c);
    }
    for (size_t i = 0; i + 2 < cone->indices.size(); i += 3)
      b.triangle(base + cone->indices[i], base + cone->indices[i + 1], base + cone->indices[i + 2]);
  }
  return b.finish();
}

std::shared_ptr<hr::Mesh> RockMesh(unsigned seed) {
  const int seg = 7, rings = 4;
  // Points and shades draw from this one sequence, so adding, dropping or reordering a rnd() call
  // changes the rock that every seed gives.
  unsigned x = seed * 2654435761u + 1u;
  auto rnd = [&x] {
    x = x * 1664525u + 1013904223u;
    return static_cast<float>((x >> 8) & 0xffff) / 65535.f;
  };
  // A squashed ball whose points are pushed in and out; the poles are shared.
  std::vector<Vector3> pts;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < seg; ++s) {
      float v = hr::Mathf::PI * static_cast<float>(r) / rings, u = hr::Mathf::PI * 2.f * static_cast<float>(s) / seg;
      // The poles keep k = 1 so that their seven copies fall on one spot; elsewhere k runs from
      // 0.75 to 1.2.
      float k = (r == 0 || r == rings) ? 1.f : 0.75f + 0.45f * rnd();
      pts.push_back({std::sin(v) * std::cos(u) * 0.5f * k, std::cos(v) * 0.35f * k, std::sin(v) * std::sin(u) * 0.5f * k});
    }
  MeshBuilder b;
  const Vector3 lift{0, 0.25f, 0};  // sunk a little into the ground it rests on
  // The outward test needs the points still centred on the origin, so lift is added only
  // afterwards. Each face has its own three vertices, which gives the flat shading.
  auto face = [&](Vector3 p, Vector3 q, Vector3 r, Color c) {
    Vector3 n = Vector3::Cross(q - p, r - p);
    if (n.sqrMagnitude() < 1e-10f) return;  // the pole's folded corner
    if (Vector3::Dot(n, p + q + r) < 0.f) std::swap(q, r), n = n * -1.f;
    n = n.normalized();
    b.triangle(b.vertex(p + lift, n, {}, c), b.vertex(q + lift, n, {}, c), b.vertex(r + lift, n, {}, c));
  };
  auto at = [&](int r, int s) { return pts[static_cast<size_t>(r * seg + (s % seg))]; };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      float shade = 0.8f + 0.2f * rnd();
      // Grey stone with a cap of snow on the top ring.
      Color c = r == 0 ? Color(0.93f, 0.96f, 1.f) : Color(0.47f * shade, 0.5f * shade, 0.56f * shade);
      face(at(r, s), at(r, s + 1), at(r + 1, s + 1), c);
      face(at(r, s), at(r + 1, s + 1), at(r + 1, s), c);
    }
  return b.finish();
}

std::shared_ptr<hr::Mesh> CrownMesh() {
  MeshBuilder b;
  const int points = 5, seg = points * 4;
  const Color gold = Color::Hex(0xffd43b);
  for (int i = 0; i < seg; ++i) {
    float a0 = hr::Mathf::PI * 2.f * i / seg, a1 = hr::Mathf::PI * 2.f * (i + 1) / seg;
    // Every fourth edge is a peak. For the last segment top(20) equals top(0), so the ring closes.
    auto top = [&](int k) { return (k % 4 == 0) ? 0.75f : 0.35f; };
    Vector3 b0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, b1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
    Vector3 t0{b0.x, top(i), b0.z}, t1{b1.x, top(i + 1), b1.z};
    // Outside face, then the inside so the ring reads from every side.
    b.flatQuad(b0, t0, t1, b1, gold);
    b.flatQuad(b1, t1, t0, b0, gold * 0.8f);
  }
  return b.finish();
}

// The two discs fan out from shared centre vertices, while the rim has its own vertices for flat
// normals. The coin is 0.16 thick.
std::shared_ptr<hr::Mesh> CoinMesh() {
  MeshBuilder b;
  const int seg = 20;
  const Color gold = Color::Hex(0xffc93c), rim = Color::Hex(0xe8a317);
  uint32_t ct = b.vertex({0, 0.08f, 0}, Vector3::up(), {}, gold);
  uint32_t cb = b.vertex({0, -0.08f, 0}, Vector3::down(), {}, gold);
  for (int i = 0; i < seg; ++i) {
    float a0 = hr::Mathf::PI * 2.f * i / seg, a1 = hr::Mathf::PI * 2.f * (i + 1) / seg;
    Vector3 p0{std::cos(a0) * 0.5f, 0, std::sin(a0) * 0.5f}, p1{std::cos(a1) * 0.5f, 0, std::sin(a1) * 0.5f};
    uint32_t a = b.vertex(p0 + Vector3(0, 0.08f, 0), Vector3::up(), {}, gold);
    uint32_t c = b.vertex(p1 + Vector3(0, 0.08f, 0), Vector3::up(), {}, gold);
    b.triangle(ct, c, a);
    uint32_t a2 = b.vertex(p0 - Vector3(0, 0.08f, 0), Vector3::down(), {}, gold);
    uint32_t c2 = b.vertex(p1 - Vector3(0, 0.08f, 0), Vector3::down(), {}, gold);
    b.triangle(cb, a2, c2);
    b.flatQuad(p0 - Vector3(0, 0.08f, 0), p0 + Vector3(0, 0.08f, 0), p1 + Vector3(0, 0.08f, 0),
               p1 - Vector3(0, 0.08f, 0), rim);
  }
  return b.finish();
}

std::shared_ptr<hr::Mesh> WedgeMesh() {
  MeshBuilder b;
  const Color c = Color::white();
  Vector3 bl{-0.5f, 0, -0.5f}, br{0.5f, 0, -0.5f}, fl{-0.5f, 0, 0.5f}, fr{0.5f, 0, 0.5f};
  Vector3 tl{-0.5f, 1, 0.5f}, tr{0.5f, 1, 0.5f};
  b.flatQuad(tr, br, bl, tl, c);  // slope: v from the lip down to the foot, so chevrons point up it
  b.flatQuad(fr, tr, tl, fl, c);  // front face
  b.flatQuad(bl, br, fr, fl, c);  // bottom
  // The side triangles count on vertex() handing out consecutive indices, so i + 1 and i + 2 are
  // the next two corners.
  uint32_t i = b.vertex(bl, Vector3::left(), {}, c);
  b.vertex(fl, Vector3::left(), {}, c);
  b.vertex(tl, Vector3::left(), {}, c);
  b.triangle(i, i + 1, i + 2);
  i = b.vertex(br, Vector3::right(), {}, c);
  b.vertex(tr, Vector3::right(), {}, c);
  b.vertex(fr, Vector3::right(), {}, c);
  b.triangle(i, i + 1, i + 2);
  return b.finish();
}

std::shared_ptr<hr::Mesh> MountainRingMesh(float radius, float height, unsigned seed) {
  MeshBuilder b;
  const int seg = 96;
  for (int i = 0; i < seg; ++i) {
    float a0 = hr::Mathf::PI * 2.f * i / seg, a1 = hr::Mathf::PI * 2.f * (i + 1) / seg;
    auto peak = [&](int k) {
      // The wrap makes peak(96) equal peak(0), so the last segment meets the first. With height
      // 100, peaks reach from 35 to 100 and the foot lies at -60.
      k %= seg;
      return height * (0.35f + 0.65f * hash(seed + static_cast<unsigned>(k) * 7919u));
    };
    Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
    Vector3 b0 = d0 * radius + Vector3(0, -height * 0.6f, 0), b1 = d1 * radius + Vector3(0, -height * 0.6f, 0);
    Vector3 t0 = d0 * radius + Vector3(0, peak(i), 0), t1 = d1 * radius + Vector3(0, peak(i + 1), 0);
    Color rock = Color::Hex(0x8fa6c4), snow = Color::Hex(0xf1f5ff);
    // Facing the centre, where the camera is.
    uint32_t v0 = b.vertex(b0, -d0, {}, rock), v1 = b.vertex(b1, -d1, {}, rock);
    uint32_t v2 = b.vertex(t1, -d1, {}, snow), v3 = b.vertex(t0, -d0, {}, snow);
    b.quad(v0, v3, v2, v1);
  }
  return b.finish();
}

}  // namespace Art
