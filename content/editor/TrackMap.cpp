/*
 * Paints a level as a picture on the CPU, pixel by pixel. `DrawTrackMap` builds the path from the
 * level, works out one scale for the map, and then paints from back to front: road, props, start
 * and finish, title, height profile, legend. The shapes and the text end in `Canvas::blend`, which
 * clips and mixes, so the order of the calls decides what lies on top. A level whose path has
 * fewer than two samples gives the bare background.
 */
#include "content/editor/TrackMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "content/level/TrackLength.h"
#include "content/scene/TrackPath.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using hr::Color;
using hr::Vector2;
using hr::Vector3;

namespace {

const Color kBackground = Color::Hex(0xf3f6fa);
const Color kInk = Color::Hex(0x22303c);
const Color kRoad = Color::Hex(0x5c6b7a);
const Color kGap = Color::Hex(0xc92a2a);

// A canvas with y up, drawn over with alpha.
class Canvas {
 public:
  // Four bytes to a pixel. The cast comes before the multiplication so that the size is not worked
  // out in int.
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4) {}

  // Pixels outside the canvas are dropped, so shapes may overhang its edges without checks of
  // their own. The colour is mixed by alpha times cover: a channel at 200 under black at 0.25
  // becomes 150. The stored alpha is set to 255, which leaves a painted pixel opaque.
  void blend(int x, int y, Color c, float cover = 1.f) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    const float a = std::clamp(c.a * cover, 0.f, 1.f);
    auto mix = [&](uint8_t& d, float s) { d = static_cast<uint8_t>(std::lround(d * (1 - a) + s * 255.f * a)); };
    mix(p[0], c.r);
    mix(p[1], c.g);
    mix(p[2], c.b);
    p[3] = 255;
  }
  void fill(Color c) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) blend(x, y, c);
  }
  // Covers whole pixels with no soft edge, the start rounded down and the end rounded up: x from
  // 2.3 to 4.1 fills columns 2, 3 and 4.
  void rect(float x0, float y0, float x1, float y1, Color c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) blend(x, y, c);
  }
  // A disc with a soft rim a pixel wide.
  void disc(Vector2 c, float r, Color col) {
    for (int y = static_cast<int>(c.y - r - 1); y <= static_cast<int>(c.y + r + 1); ++y)
      for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
        // Measured from the pixel's centre, hence the 0.5. With radius 5 the cover is 1 at
        // distance 4.5, a half at 5 and 0 at 5.5.
        float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
        blend(x, y, col, std::clamp(r + 0.5f - d, 0.f, 1.f));
      }
  }
  // A line `width` pixels wide with round ends.
  void line(Vector2 a, Vector2 b, float width, Color col) {
    const float r = width * 0.5f;
    const int x0 = static_cast<int>(std::min(a.x, b.x) - r - 1), x1 = static_cast<int>(std::max(a.x, b.x) + r + 1);
    const int y0 = static_cast<int>(std::min(a.y, b.y) - r - 1), y1 = static_cast<int>(std::max(a.y, b.y) + r + 1);
    const Vector2 ab = b - a;
    // The floor lets a line of no length come out as a round dot instead of dividing by zero.
    const float len2 = std::max(ab.x * ab.x + ab.y * ab.y, 1e-6f);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Vector2 p{x + 0.5f, y + 0.5f};
        // The nearest place on the segment, 0 at `a` and 1 at `b`. Clamping it is what rounds the
        // ends, since pixels beyond an end are measured from that end.
        float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.f, 1.f);
        float d = std::hypot(p.x - (a.x + ab.x * t), p.y - (a.y + ab.y * t));
        blend(x, y, col, std::clamp(r + 0.5f - d, 0.f, 1.f));
      }
  }
  // UTF-8 text with its baseline's left end at (x, y), `size` pixels to the em.
  float text(const std::string& s, float x, float y, float size, Color col, bool bold = false) {
    auto font = hr::Font::Default(bold);
    // Without a usable font nothing is drawn and the width is 0, so text placed after this one
    // starts at the same x.
    if (!font || !font->valid()) return 0.f;
    hr::TextSettings ts;
    ts.fontSize = size;
    ts.wrap = false;
    ts.alignment = hr::TextAnchor::LowerLeft;
    hr::TextLayout l = hr::LayoutText(*font, s, hr::Rect{0, 0, 4000, size * 2}, ts);
    if (!l.atlas) return 0.f;
    const hr::Texture& atlas = *l.atlas;
    // The laid-out box starts at the rect's bottom; move its first baseline onto y.
    const float lift = font->descent(l.fontSize);
    for (const hr::GlyphQuad& g : l.glyphs) {
      const float gx0 = x + g.min.x, gx1 = x + g.max.x, gy0 = y - lift + g.min.y, gy1 = y - lift + g.max.y;
      for (int py = static_cast<int>(std::floor(gy0)); py < static_cast<int>(std::ceil(gy1)); ++py)
        for (int pxl = static_cast<int>(std::floor(gx0)); pxl < static_cast<int>(std::ceil(gx1)); ++pxl) {
          // Maps the pixel's centre into the glyph's part of the atlas and takes the nearest
          // texel. Its alpha byte serves as the cover, and the clamps keep the lookup inside the
          // atlas at the edges.
          float u = g.uv0.x + (pxl + 0.5f - gx0) / (gx1 - gx0) * (g.uv1.x - g.uv0.x);
          float v = g.uv0.y + (py + 0.5f - gy0) / (gy1 - gy0) * (g.uv1.y - g.uv0.y);
          int tx = std::clamp(static_cast<int>(u * atlas.width), 0, atlas.width - 1);
          int ty = std::clamp(static_cast<int>(v * atlas.height), 0, atlas.height - 1);
          float cover = atlas.pixels[(static_cast<size_t>(ty) * atlas.width + tx) * 4 + 3] / 255.f;
          blend(pxl, py, col, cover);
        }
    }
    return l.width;
  }
  // Moves the pixels out, so this has to be the last call on a canvas.
  TrackMapImage take() { return {w_, h_, std::move(px_)}; }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

// The parameter is a double, so a count passed in is converted before it reaches a "%f" style
// format. Results longer than 63 characters are cut.
std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

struct Legend {
  const char* type;
  const char* label;
};
// Each type here has an entry in `PropColor`; one without would show the fallback grey.
const Legend kLegend[] = {{"speedPad", "speed pad"}, {"jumpPad", "jump pad"},     {"flipPad", "flip pad"},
                          {"jumpTrack", "jump (gap)"}, {"snowMount", "snow mount"}, {"coins", "coins"},
                          {"car", "traffic car"},      {"stone", "stone"},          {"weatherZone", "weather off"},
                          {"effectZone", "effect arch"}, {"stopSpawn", "spawning stops"}};

}  // namespace

Color PropColor(const std::string& type) {
  static const std::map<std::string, unsigned> colours = {
      {"speedPad", 0xfd7e14}, {"jumpPad", 0x37b24d},    {"flipPad", 0xe64980},     {"jumpTrack", 0x7048e8},
      {"snowMount", 0x74c0fc}, {"coins", 0xfcc419},     {"car", 0xe03131},         {"stone", 0x495057},
      {"weatherZone", 0x15aabf}, {"effectZone", 0xbe4bdb}, {"stopSpawn", 0x212529}};
  auto it = colours.find(type);
  return Color::Hex(it == colours.end() ? 0x868e96 : it->second);
}

// Does no range check: x and y have to lie inside the picture. Row 0 is the bottom one.
Color TrackMapImage::at(int x, int y) const {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

TrackMapImage DrawTrackMap(const LevelData& lv, int width, int height) {
  Canvas c(width, height);
  c.fill(kBackground);
  const TrackPath path = TrackPath::Build(lv);
  const auto& s = path.samples();
  if (s.size() < 2) return c.take();
  const float length = path.length();
  // The run-out grows out of the number of score boards and is taken off the end: a path of 1000
  // with a run-out of 120 finishes at 880.
  const float finish = length - RunOutLayout::Length(lv.scoreBoards.size());

  // Layout: title on top, the map, the height profile, the legend along the bottom.
  const float margin = 24.f, titleH = 44.f, profileH = std::max(120.f, height * 0.2f), legendH = 56.f;
  const float mapX0 = margin, mapX1 = width - margin;
  // At the default 1280 by 860 the profile is 172 high, so the map runs from y 276 to 804.
  const float mapY0 = legendH + profileH + margin * 2, mapY1 = height - titleH - margin * 0.5f;

  // The race's long side across the picture.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TrackFrame& f : s) {
    minX = std::min(minX, f.position.x), maxX = std::max(maxX, f.position.x);
    minZ = std::min(minZ, f.position.z), maxZ = std::max(maxZ, f.position.z);
    minY = std::min(minY, f.position.y), maxY = std::max(maxY, f.position.y);
  }
  const bool alongZ = (maxZ - minZ) >= (maxX - minX);
  // Each span gets a road width of room at both ends, because the start and finish lines reach 0.8
  // of a width from the centre. The floor of 1 keeps a track with no extent on an axis from giving
  // an empty span.
  const float spanA = std::max(alongZ ? maxZ - minZ : maxX - minX, 1.f) + lv.roadWidth * 2;
  const float spanB = std::max(alongZ ? maxX - minX : maxZ - minZ, 1.f) + lv.roadWidth * 2;
  // One scale for both axes keeps the track's shape; the smaller one is taken so that both spans
  // fit.
  const float scale = std::min((mapX1 - mapX0) / spanA, (mapY1 - mapY0) / spanB);
  const float midA = alongZ ? (minZ + maxZ) * 0.5f : (minX + maxX) * 0.5f;
  const float midB = alongZ ? (minX + maxX) * 0.5f : (minZ + maxZ) * 0.5f;
  auto map = [&](Vector3 p) {
    const float a = alongZ ? p.z : p.x, b = alongZ ? p.x : -p.z;
    // Seen from above with the race running right: +x is to the racer's right, so down.
    return Vector2{(mapX0 + mapX1) * 0.5f + (a - midA) * scale, (mapY0 + mapY1) * 0.5f - (b - midB) * scale};
  };
  // At least 3 pixels, so a very long track still shows a road.
  const float roadPx = std::max(lv.roadWidth * scale, 3.f);

  // The road, then the jump gaps over it.
  for (size_t i = 1; i < s.size(); ++i) c.line(map(s[i - 1].position), map(s[i].position), roadPx + 2.f, kInk * 0.6f);
  // A second pass, once the wider dark outline is complete. In a single loop each segment's
  // outline would paint over the end of the road before it.
  for (size_t i = 1; i < s.size(); ++i) {
    // A segment counts as a gap when either end is one, and the gap colour goes before the
    // run-out's green.
    const bool gap = path.isGap(static_cast<int>(i)) || path.isGap(static_cast<int>(i - 1));
    // Samples are evenly spaced, so sample i lies i spacings along the path.
    const bool runOut = path.spacing() * static_cast<float>(i) > finish;
    c.line(map(s[i - 1].position), map(s[i].position), roadPx, gap ? kGap : runOut ? Color::Hex(0x8ce99a) : kRoad);
  }
  // The control points the curve runs through.
  for (const Vector3& cp : lv.controlPoints) c.disc(map(cp), 2.5f, Color(1, 1, 1, 0.9f));

  // Props where they stand, a line across the road for the zones.
  const float dot = std::clamp(roadPx * 0.45f, 3.f, 7.f);
  for (const LevelProp& p : lv.props) {
    const Color col = PropColor(p.type);
    const TrackFrame f = path.frameAt(p.at);
    if (p.type == "weatherZone" || p.type == "effectZone" || p.type == "stopSpawn") {
      c.line(map(f.at(-lv.roadWidth * 0.7f)), map(f.at(lv.roadWidth * 0.7f)), 3.f, col);
    } else if (p.type == "coins") {
      // A length of 10 with spacing 2.5 gives five dots, at 0, 2.5, 5, 7.5 and 10; the small
      // margin keeps the last one despite float rounding. The step is at least 2, so a spacing of
      // 0 cannot loop forever.
      for (float d = 0.f; d <= p.length + 1e-3f; d += std::max(p.spacing, 2.f))
        c.disc(map(path.frameAt(p.at + d).at(p.offset)), dot * 0.5f, col);
    } else if (p.type == "snowMount" || p.type == "jumpTrack") {
      const float end = p.at + std::max(p.length, 1.f);
      // Drawn in pieces of 2 units so that the strip follows the bends. A length of 5 gives 0 to
      // 2, 2 to 4 and 4 to 5, the last one cut at the end.
      for (float d = p.at; d < end; d += 2.f)
        c.line(map(path.frameAt(d).at(p.offset)), map(path.frameAt(std::min(d + 2.f, end)).at(p.offset)),
               p.type == "jumpTrack" ? 3.f : dot * 1.4f, col);
    } else {
      c.disc(map(f.at(p.offset)), dot, col);
    }
  }
  // Start (green) and finish (chequered).
  const TrackFrame start = path.frameAt(lv.startDistance), fin = path.frameAt(finish);
  c.line(map(start.at(-lv.roadWidth * 0.8f)), map(start.at(lv.roadWidth * 0.8f)), 5.f, Color::Hex(0x2f9e44));
  c.line(map(fin.at(-lv.roadWidth * 0.8f)), map(fin.at(lv.roadWidth * 0.8f)), 6.f, kInk);
  // Lies over the wider dark line, leaving 2 dark pixels on either side.
  c.line(map(fin.at(-lv.roadWidth * 0.8f)), map(fin.at(lv.roadWidth * 0.8f)), 2.f, Color::white());
  const Vector2 sp = map(start.position), fpMap = map(fin.position);
  c.text("start", sp.x - 14.f, sp.y + roadPx + 10.f, 13.f, Color::Hex(0x2f9e44), true);
  c.text("finish", fpMap.x - 18.f, fpMap.y + roadPx + 10.f, 13.f, kInk, true);

  // Title and figures.
  const std::string title = lv.name.empty() ? std::string("Untitled track") : lv.name;
  // The title's drawn width tells where the figures after it begin.
  float tx = margin + c.text(title, margin, height - margin - 14.f, 26.f, kInk, true);
  // "down" is the first sample's height minus the last one's, so it is negative on a track that
  // ends higher than it starts.
  c.text(fmt("   %.0f units", length) + fmt(" · %.0f down", s.front().position.y - s.back().position.y) +
             fmt(" · %.0f props", static_cast<double>(lv.props.size())) + fmt(" · %.0f boards", lv.scoreBoards.size()),
         tx, height - margin - 14.f, 16.f, kInk * 0.8f);

  // The height profile: distance along, height up, the props ticked on it.
  const float pX0 = margin + 48.f, pX1 = width - margin, pY0 = legendH + margin, pY1 = pY0 + profileH;
  c.rect(pX0, pY0, pX1, pY1, Color(1, 1, 1, 1));
  const float hSpan = std::max(maxY - minY, 1.f);
  // Leaves 8 pixels free below the lowest height and above the highest. The floors on `length` and
  // `hSpan` avoid a division by zero, which a level track would otherwise cause.
  auto prof = [&](float d, float y) {
    return Vector2{pX0 + d / std::max(length, 1.f) * (pX1 - pX0), pY0 + 8.f + (y - minY) / hSpan * (profileH - 16.f)};
  };
  for (size_t i = 0; i < s.size(); ++i) {
    Vector2 top = prof(path.spacing() * static_cast<float>(i), s[i].position.y);
    // One column for each sample, a pixel wider than its share so that no slits show between
    // neighbours.
    c.rect(top.x, pY0, top.x + (pX1 - pX0) / s.size() + 1.f, top.y, Color::Hex(0xd0ebff));
  }
  for (size_t i = 1; i < s.size(); ++i)
    c.line(prof(path.spacing() * (i - 1.f), s[i - 1].position.y), prof(path.spacing() * static_cast<float>(i), s[i].position.y),
           2.f, Color::Hex(0x1c7ed6));
  for (const LevelProp& p : lv.props) {
    Vector2 at = prof(p.at, path.frameAt(p.at).position.y);
    // Ticks stand at the foot of the profile, whatever the height of the road there.
    c.line({at.x, pY0}, {at.x, pY0 + 10.f}, 2.f, PropColor(p.type));
  }
  const Vector2 fp = prof(finish, fin.position.y);
  c.line({fp.x, pY0}, {fp.x, pY1}, 1.5f, kInk);
  c.text(fmt("%.0f", maxY), margin, pY1 - 12.f, 12.f, kInk * 0.8f);
  c.text(fmt("%.0f", minY), margin, pY0 + 4.f, 12.f, kInk * 0.8f);
  c.text("height along the track", pX0, pY1 + 6.f, 12.f, kInk * 0.8f);
  // Distance marks every 500 units (every 100 on a short track).
  const float every = length > 1500.f ? 500.f : 100.f;
  // A length of 2000 is marked at 500, 1000 and 1500; the end itself gets no mark.
  for (float d = every; d < length; d += every) {
    const float x = prof(d, minY).x;
    c.line({x, pY1 - 4.f}, {x, pY1}, 1.f, kInk * 0.6f);
    c.text(fmt("%.0f", d), x - 10.f, pY1 - 16.f, 11.f, kInk * 0.6f);
  }

  // The legend.
  float lx = margin, ly = margin + 24.f;
  for (const Legend& l : kLegend) {
    const float w = 18.f + hr::Font::Default()->measure(l.label, 13.f) + 22.f;
    // An entry that would cross the right margin starts a new row 22 pixels lower, so the rows run
    // downwards from y 48 to 26.
    if (lx + w > width - margin) {
      lx = margin;
      ly -= 22.f;
    }
    c.disc({lx + 7.f, ly + 4.f}, 6.f, PropColor(l.type));
    c.text(l.label, lx + 18.f, ly, 13.f, kInk);
    lx += w;
  }
  return c.take();
}
