/*
 * Builds quads on the CPU for sprites, particles, lines and labels, and keeps them in one shared
 * vertex array. A builder opens an item with begin(), which notes where its vertices start, then
 * appends quads that are counted into that item. Builders return before begin() when nothing would
 * show, so they leave no empty item behind. Once the items are added, sortBackToFront() orders
 * them as wholes for blending; quads inside an item keep the order in which they were added.
 */
#include "engine/render/detail/DynamicGeometry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace hr {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp
// comes first because converting a float outside the byte's range is undefined.
uint8_t byteOf(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }


// Size at which labels are laid out; the atlas is picked from the on-screen size.
constexpr float kLayoutSize = 64.f;
}  // namespace

void DynamicGeometry::begin(const Texture* texture, BlendMode blend, float distance) {
  Item it;
  it.texture = texture;
  it.blend = blend;
  it.distance = distance;
  // The item starts empty at the current end of the array. quad() extends only the newest item, so
  // one item has to be finished before the next begins.
  it.first = vertices.size();
  items.push_back(it);
}

void DynamicGeometry::quad(const Vector3 (&c)[4], Vector2 uv0, Vector2 uv1, Color color) {
  const Vector2 uvs[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].pos[0] = c[i].x, v[i].pos[1] = c[i].y, v[i].pos[2] = c[i].z;
    v[i].uv[0] = uvs[i].x, v[i].uv[1] = uvs[i].y;
    v[i].color[0] = byteOf(color.r), v[i].color[1] = byteOf(color.g);
    v[i].color[2] = byteOf(color.b), v[i].color[3] = byteOf(color.a);
  }
  // Triangles 0-1-2 and 0-2-3 share a diagonal and are written as six full vertices, so no index
  // buffer is needed. An item must already be open, since back() on an empty list is undefined.
  vertices.insert(vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  items.back().count += 6;
}

void DynamicGeometry::sortBackToFront() {
  // A stable sort keeps items at equal distance in the order they were added, so they don't swap
  // places from frame to frame.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  std::vector<Vertex> out;
  out.reserve(vertices.size());
  // Copies each item's vertices in the new order and moves its start to match. Neighbouring items
  // then also lie next to each other in memory, which merging them into one draw call depends on.
  for (Item& it : items) {
    size_t first = out.size();
    out.insert(out.end(), vertices.begin() + static_cast<std::ptrdiff_t>(it.first),
               vertices.begin() + static_cast<std::ptrdiff_t>(it.first + it.count));
    it.first = first;
  }
  vertices.swap(out);
}

void DynamicGeometry::addSprite(const SpriteRenderer& s, const View& view) {
  const Transform* t = s.transform();
  Vector3 centre = t->position();
  Vector3 scale = t->lossyScale();
  Vector3 right, up;
  if (s.billboard) {
    right = view.right * (s.size.x * scale.x * 0.5f);
    up = view.up * (s.size.y * scale.y * 0.5f);
  } else {
    right = t->TransformVector({s.size.x * 0.5f, 0, 0});
    up = t->TransformVector({0, s.size.y * 0.5f, 0});
  }
  const float distance = Vector3::Distance(centre, view.position);
  float fade = 1.f;
  // Fades the sprite out as the camera nears. With start 10 and end 4, a distance of 7 gives (7 -
  // 4) / 6 = 0.5, and at 4 or closer nothing is added. Start must exceed end, which also keeps the
  // divisor above zero.
  if (s.nearFadeStart > s.nearFadeEnd) {
    fade = Mathf::Clamp01((distance - s.nearFadeEnd) / (s.nearFadeStart - s.nearFadeEnd));
    if (fade <= 0.f) return;
  }
  if (s.maxScreenHeight > 0.f) {
    // Its height on screen as a share of the screen's, from its depth in front of the camera.
    float depth = std::max(Vector3::Dot(centre - view.position, view.forward), 1e-3f);
    // The larger of width and height is measured, so a wide sprite is capped too. A 2 unit sprite
    // at depth 10, with 1000 pixels per unit at distance 1 and a 1000 pixel screen, has share 0.2;
    // a limit of 0.1 then halves both axes and keeps the proportions.
    float share = std::max(up.magnitude() * 2.f, right.magnitude() * 2.f) * view.pixelsPerUnitAtOne / depth /
                  std::max(view.screenHeight, 1.f);
    if (share > s.maxScreenHeight) {
      float k = s.maxScreenHeight / share;
      right *= k;
      up *= k;
    }
  }
  auto mat = s.sharedMaterial();
  Color c = s.color * (mat ? mat->color : Color::white());
  c.a *= fade;
  const Texture* tex = s.sprite ? s.sprite.get() : (mat ? mat->mainTexture.get() : nullptr);
  begin(tex, BlendMode::Alpha, distance);
  Vector3 q[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
  quad(q, {0, 0}, {1, 1}, c);
}

void DynamicGeometry::addParticles(const ParticleSystem& ps, const View& view, const Texture* fallback) {
  if (ps.particles().empty()) return;
  const Material* mat = ps.material.get();
  const Texture* tex = mat && mat->mainTexture ? mat->mainTexture.get() : fallback;
  Color tint = mat ? mat->color : Color::white();
  Vector3 origin = ps.transform()->position();
  // The whole system is one item sorted by its transform's position, so its particles are not
  // sorted against each other.
  begin(tex, ps.additive ? BlendMode::Additive : BlendMode::Alpha, Vector3::Distance(origin, view.position));
  bool world = ps.simulationSpace == ParticleSpace::World;
  for (const Particle& p : ps.particles()) {
    Vector3 c = ps.worldPosition(p);
    float h = p.size * 0.5f;
    Color col = p.color * tint;
    if (ps.renderMode == ParticleRenderMode::Stretched) {
      Vector3 vel = world ? p.velocity : ps.transform()->TransformDirection(p.velocity);
      // Stretch along the velocity as seen on screen; the quad trails behind the particle.
      Vector3 along = Vector3::ProjectOnPlane(vel, (c - view.position).normalized());
      float speed = along.magnitude();
      // A particle moving almost straight towards or away from the eye has no usable direction on
      // screen; it falls through to the plain facing quad below, which also avoids dividing by
      // zero.
      if (speed > 1e-4f) {
        Vector3 dir = along / speed;
        Vector3 side = Vector3::Cross(dir, (c - view.position).normalized()).normalized() * h;
        // The length uses the full speed, not just the part seen on screen: size 0.2, length scale
        // 2, speed 10 and velocity scale 0.05 give 0.4 + 0.5 = 0.9.
        float len = p.size * ps.lengthScale + vel.magnitude() * ps.velocityScale;
        Vector3 head = c, tail = c - dir * len;
        Vector3 q[4] = {tail - side, head - side, head + side, tail + side};
        quad(q, {0, 0}, {1, 1}, col);
        continue;
      }
    }
    Vector3 r = view.right * h, u = view.up * h;
    Vector3 q[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    quad(q, {0, 0}, {1, 1}, col);
  }
}

void DynamicGeometry::addLine(const LineRenderer& line, const View& view) {
  std::vector<Vector3> pts = line.worldPoints();
  if (pts.size() < 2) return;
  // The total length is needed first because width and colour are looked up by the share of the
  // line covered so far. Segments of length 1 and 3 span 0 to 0.25 and 0.25 to 1.
  float total = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) total += Vector3::Distance(pts[i - 1], pts[i]);
  if (total <= 0.f) return;
  begin(nullptr, BlendMode::Alpha, Vector3::Distance(line.bounds().center, view.position));
  float run = 0.f;
  for (size_t i = 1; i < pts.size(); ++i) {
    Vector3 a = pts[i - 1], b = pts[i];
    float seg = Vector3::Distance(a, b);
    if (seg <= 0.f) continue;
    float ta = run / total, tb = (run + seg) / total;
    run += seg;
    Vector3 dir = (b - a) / seg;
    Vector3 toEye = (view.position - (a + b) * 0.5f).normalized();
    Vector3 side = Vector3::Cross(dir, toEye).normalized();
    // A segment pointing at the eye gives a cross product near zero, so the camera's up stands in
    // as the width direction.
    if (side.sqrMagnitude() < 0.5f) side = view.up;
    Vector3 sa = side * (line.widthAt(ta) * 0.5f), sb = side * (line.widthAt(tb) * 0.5f);
    Vector3 q[4] = {a - sa, b - sb, b + sb, a + sa};
    // Colour blends along the segment only approximately: one colour per segment midpoint.
    quad(q, {0, 0}, {1, 1}, line.colorAt((ta + tb) * 0.5f));
  }
}

bool DynamicGeometry::addText(const TextMesh& text, const View& view) {
  if (text.text.empty()) return true;
  std::shared_ptr<Font> font = Font::Default(text.bold);
  if (!font || !font->valid()) return false;
  const Transform* t = text.transform();
  Vector3 origin = t->position();
  float dist = std::max(Vector3::Distance(origin, view.position), 0.01f);
  float unit = text.lineHeight() / font->lineHeight(kLayoutSize);  // world units per layout unit
  Vector3 scale = t->lossyScale();
  TextSettings s;
  s.fontSize = kLayoutSize;
  s.lineSpacing = text.lineSpacing;
  s.alignment = text.anchor;
  s.wrap = false;
  // Screen pixels covered by one layout unit: unit 0.01, scale 1, 1000 pixels per unit at distance
  // 1 and distance 10 give 1. The distance floor above keeps this finite when the camera sits on
  // the label.
  s.pixelScale = unit * std::max(scale.x, scale.y) * view.pixelsPerUnitAtOne / dist;
  TextLayout layout = LayoutText(*font, text.text, Rect{0, 0, 0, 0}, s);
  if (layout.glyphs.empty()) return true;
  Vector3 right, up;
  if (text.billboard) {
    right = view.right * (unit * scale.x);
    up = view.up * (unit * scale.y);
  } else {
    right = t->TransformVector({unit, 0, 0});
    up = t->TransformVector({0, unit, 0});
  }
  begin(layout.atlas.get(), BlendMode::Alpha, dist);
  for (const GlyphQuad& g : layout.glyphs) {
    Vector3 q[4] = {origin + right * g.min.x + up * g.min.y, origin + right * g.min.x + up * g.max.y,
                    origin + right * g.max.x + up * g.max.y, origin + right * g.max.x + up * g.min.y};
    quad(q, g.uv0, g.uv1, text.color);
  }
  return true;
}

}  // namespace hr
