/*
 * Builds interface elements under a parent and paints their sprites pixel by pixel from signed
 * distances. Label and Picture get their rectangle from SceneKit::UiChild, and the other builders
 * add components to what these return. A sprite starts as a transparent Blank, and Paint then
 * layers shapes on it from back to front, so the order of the calls decides what covers what. The
 * shared sprites go through UiImages::Kept under a key made from their inputs, so equal requests
 * get the same texture.
 */
#include "content/ui/UiKit.h"

#include <cctype>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "content/scene/SceneKit.h"
#include "content/ui/UiImages.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ShortcutHint.h"

using hr::Color;
using hr::Vector2;

namespace UiKit {

hr::Text* Label(const std::string& name, hr::Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size,
                const std::string& text, int fontSize, Color c, bool bold) {
  hr::RectTransform* rt = SceneKit::UiChild(name, parent, amin, amax, pos, size);
  auto* t = rt->gameObject()->AddComponent<hr::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  t->alignment = hr::TextAnchor::MiddleCenter;
  t->fontStyle = bold ? hr::FontStyle::Bold : hr::FontStyle::Normal;
  t->horizontalOverflow = hr::HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  return t;
}

hr::Text* OutlinedLabel(const std::string& name, hr::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const std::string& text, int fontSize, Color c) {
  // The width follows the font at 1/24 of its size, so 72 gives 3, while sizes below 36 stay at
  // 1.5.
  return Outlined(Label(name, parent, anchor, anchor, pos, size, text, fontSize, c), std::max(1.5f, fontSize / 24.f));
}

// The font size at the time of the call becomes the upper limit, so set it first. The minimum is
// capped by it: asking for 30 on a text of 24 gives 24 for both.
hr::Text* FitToRect(hr::Text* t, int minSize) {
  t->resizeTextForBestFit = true;
  t->resizeTextMaxSize = t->fontSize;
  t->resizeTextMinSize = std::min(minSize, t->fontSize);
  t->horizontalOverflow = hr::HorizontalWrapMode::Overflow;
  return t;
}

hr::Text* Outlined(hr::Text* t, float width) {
  auto* o = t->gameObject()->AddComponent<hr::Outline>();
  o->effectColor = Color(0.03f, 0.14f, 0.33f, 0.85f);
  o->effectDistance = {width, -width};
  return t;
}

hr::Image* Picture(const std::string& name, hr::Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos,
                   Vector2 size, std::shared_ptr<hr::Texture> sprite, Color c, bool catchesTaps) {
  hr::RectTransform* rt = SceneKit::UiChild(name, parent, amin, amax, pos, size);
  auto* img = rt->gameObject()->AddComponent<hr::Image>();
  img->sprite = std::move(sprite);
  img->color = c;
  img->raycastTarget = catchesTaps;
  return img;
}

hr::Button* WordButton(const std::string& name, hr::Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                       const std::string& words, int fontSize, Color face) {
  Color top = Color::Lerp(face, Color::white(), 0.18f), bottom = Color::Lerp(face, Color::black(), 0.12f);
  hr::Image* bg =
      Picture(name, parent, anchor, anchor, pos, size,
              RoundedBox(static_cast<int>(size.x), static_cast<int>(size.y), 28.f, top, bottom), Color::white(), true);
  auto* b = bg->gameObject()->AddComponent<hr::Button>();
  b->targetGraphic = bg;
  // The words sit 4 units above the middle because the box's lip pushes its face up: a button 100
  // high has a lip of 7, so its face is centred 3.5 higher.
  hr::Text* t = Label("Words", bg->transform(), {0, 0}, {1, 1}, {0, 4}, {}, words, fontSize, Color::white());
  auto* o = t->gameObject()->AddComponent<hr::Outline>();
  o->effectColor = Color(0, 0, 0, 0.25f);
  o->effectDistance = {0, -3};
  return b;
}

// Only the first letter of the pad name is raised, so "y" registers as "PadY". The button must sit
// on a RectTransform, as WordButton's does, because the cast below is unchecked.
hr::Button* WithShortcut(hr::Button* b, const std::string& key, const std::string& pad) {
  std::string padName = pad;
  if (!padName.empty()) padName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(padName[0])));
  b->shortcuts = {key, "Pad" + padName};
  auto* rt = static_cast<hr::RectTransform*>(b->transform());
  hr::Text* t = Outlined(Label("Shortcut", rt, {0.5f, 0}, {0.5f, 0}, {0, -24}, {300, 40}, "", 26, Color::white(), false), 2);
  auto* hint = t->gameObject()->AddComponent<ShortcutHint>();
  hint->text = t;
  hint->key = key;
  hint->pad = padName;
  return b;
}

// --- sprites ---

std::shared_ptr<hr::Texture> Blank(int w, int h) {
  auto t = std::make_shared<hr::Texture>();
  t->width = w;
  t->height = h;
  t->repeat = false;
  t->pixels.assign(static_cast<size_t>(w * h * 4), 0);
  return t;
}

// Straight alpha: the mixed colour is divided by the resulting alpha, so a soft edge on an empty
// pixel keeps its full colour. Half cover of opaque white on a transparent pixel stores white with
// alpha 128, not grey.
void BlendOver(uint8_t* px, Color c, float cover) {
  const float a = cover * c.a;
  if (a >= 1.f) {
    px[0] = static_cast<uint8_t>(c.r * 255.f + 0.5f);
    px[1] = static_cast<uint8_t>(c.g * 255.f + 0.5f);
    px[2] = static_cast<uint8_t>(c.b * 255.f + 0.5f);
    px[3] = 255;
    return;
  }
  const float under = px[3] / 255.f * (1.f - a), out = a + under;
  // Nothing painted on a fully transparent pixel leaves it alone and avoids dividing by zero.
  if (out <= 0.f) return;
  const float rgb[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    float mixed = (rgb[i] * a + px[i] / 255.f * under) / out;
    px[i] = static_cast<uint8_t>(hr::Mathf::Clamp01(mixed) * 255.f + 0.5f);
  }
  px[3] = static_cast<uint8_t>(out * 255.f + 0.5f);
}

float CircleDistance(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

// Measures to the nearest point of the segment, with t clamped to its ends, so the shape has round
// caps. When a equals b it becomes a circle of radius halfWidth.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  Vector2 ab = b - a, ap = p - a;
  float len2 = Vector2::Dot(ab, ab);
  float t = len2 > 0.f ? hr::Mathf::Clamp01(Vector2::Dot(ap, ab) / len2) : 0.f;
  return (ap - ab * t).magnitude() - halfWidth;
}

// The sign of the area gives the turning order, and the largest distance to an edge line wins. In
// a square from 0 to 10, the point (5, 2) gives -2. Beyond a corner the result falls short: (-3,
// -4) gives 4, though the corner is 5 away.
float PolygonDistance(Vector2 p, const Vector2* pts, int n) {
  float area = 0.f;
  for (int i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
  const float turn = area >= 0.f ? 1.f : -1.f;
  float d = -1e9f;
  for (int i = 0; i < n; ++i) {
    Vector2 a = pts[i], e = (pts[(i + 1) % n] - a).normalized();
    d = std::max(d, turn * (e.y * (p.x - a.x) - e.x * (p.y - a.y)));
  }
  return d;
}

// The box is shrunk by r and its distance then reduced by r, which rounds the corners. With half
// size (10, 5) and r 2, a point 12 to the right of the centre has q (4, -3) and gives 4 - 2 = 2.
float BoxDistance(Vector2 p, Vector2 c, Vector2 half, float r) {
  Vector2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
  Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return outside.magnitude() + std::min(std::max(q.x, q.y), 0.f) - r;
}

namespace {

std::shared_ptr<hr::Texture> paintDisc(int size, float inner, Color c) {
  auto t = Blank(size, size);
  const float h = size * 0.5f;
  Paint(*t, c, [h, inner](Vector2 p) {
    // The half pixel taken off the radius leaves room for the soft edge, which reaches zero cover
    // at h.
    float d = CircleDistance(p, {h, h}, h - 0.5f);
    // The larger of the two distances keeps only what is inside the disc and outside the hole:
    // size 100 with inner 0.8 leaves a ring from 40 to 49.5.
    return inner > 0.f ? std::max(d, -CircleDistance(p, {h, h}, inner * h)) : d;
  });
  return t;
}

std::shared_ptr<hr::Texture> paintMedal(int size, Color face) {
  auto t = Blank(size, size);
  const float h = size * 0.5f;
  Paint(*t, Color(1.f, 0.97f, 0.85f), [h](Vector2 p) { return CircleDistance(p, {h, h}, h - 0.5f); });
  Paint(*t, face, [h](Vector2 p) { return CircleDistance(p, {h, h}, h * 0.84f); });
  // A lighter upper half of the face: a little depth, as on a struck medal.
  Paint(*t, Color::Lerp(face, Color::white(), 0.15f), [h](Vector2 p) {
    // Taking the maximum cuts the face disc to the part above 1.05 h.
    return std::max(CircleDistance(p, {h, h}, h * 0.84f), h * 1.05f - p.y);
  });
  return t;
}

std::shared_ptr<hr::Texture> paintRoundedBox(int w, int h, float radius, Color top, Color bottom) {
  auto t = Blank(w, h);
  const Vector2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f - 0.5f, h * 0.5f - 0.5f};
  const float lip = std::max(4.f, h * 0.07f);
  Paint(*t, Color::Lerp(bottom, Color::black(), 0.25f), [=](Vector2 p) { return BoxDistance(p, c, half, radius); });
  // The face stands on the lip: the same box, its foot raised.
  const Vector2 fc{c.x, c.y + lip * 0.5f}, fh{half.x, half.y - lip * 0.5f};
  // Raising the centre and cutting the half height by the same half lip keeps the top edge in
  // place and lifts only the foot. At h 100 the lip is 7 and the face runs from 7.5 to 99.5.
  PaintShaded(
      *t, [=](Vector2 p) { return Color::Lerp(bottom, top, (p.y - lip) / std::max(1.f, h - lip)); },
      [=](Vector2 p) { return BoxDistance(p, fc, fh, radius); });
  return t;
}

std::shared_ptr<hr::Texture> paintCoinIcon(int size) {
  auto t = Blank(size, size);
  const float h = size * 0.5f;
  Paint(*t, Color::Hex(0xe67700), [h](Vector2 p) { return CircleDistance(p, {h, h}, h - 0.5f); });
  Paint(*t, Color::Hex(0xfcc419), [h](Vector2 p) { return CircleDistance(p, {h, h + h * 0.04f}, h * 0.86f); });
  Paint(*t, Color::Hex(0xf59f00), [h](Vector2 p) { return CircleDistance(p, {h, h}, h * 0.64f); });
  // A five-pointed star: five point triangles around a pentagon.
  Vector2 tips[5], inner[5];
  for (int i = 0; i < 5; ++i) {
    float a = hr::Mathf::Deg2Rad * (90.f + 72.f * i), b = a + hr::Mathf::Deg2Rad * 36.f;
    tips[i] = {h + std::cos(a) * h * 0.5f, h + std::sin(a) * h * 0.5f};
    inner[i] = {h + std::cos(b) * h * 0.21f, h + std::sin(b) * h * 0.21f};
  }
  Paint(*t, Color::Hex(0xfff3bf), [&](Vector2 p) {
    float d = PolygonDistance(p, inner, 5);
    for (int i = 0; i < 5; ++i) {
      // A star is not convex, so PolygonDistance can't take it whole. Each tip joins the inner
      // corners 36 degrees to either side of it, and the minimum unites the pieces.
      const Vector2 tri[3] = {inner[(i + 4) % 5], tips[i], inner[i]};
      d = std::min(d, PolygonDistance(p, tri, 3));
    }
    return d;
  });
  return t;
}

// --- kept images ---

// A key naming an image by its painter and every value it is painted from, floats by their bits.
void addKey(std::string& key, float v) {
  // Copying the bits keeps apart floats that to_string would print alike at six decimals.
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  key += ':';
  key += std::to_string(bits);
}
void addKey(std::string& key, int v) {
  key += ':';
  key += std::to_string(v);
}
void addKey(std::string& key, Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) addKey(key, v);
}
// The separator before each value keeps 1, 23 apart from 12, 3. A new painter input must be added
// to its key too, or differing images would share one slot.
template <class... Values>
std::string keyOf(const char* painter, Values... values) {
  std::string key = painter;
  (addKey(key, values), ...);
  return key;
}

}  // namespace

std::shared_ptr<hr::Texture> Disc(int size, float inner, Color c) {
  return UiImages::Kept(keyOf("disc", size, inner, c), [&] { return paintDisc(size, inner, c); });
}

std::shared_ptr<hr::Texture> Medal(int size, Color face) {
  return UiImages::Kept(keyOf("medal", size, face), [&] { return paintMedal(size, face); });
}

std::shared_ptr<hr::Texture> RoundedBox(int w, int h, float radius, Color top, Color bottom) {
  return UiImages::Kept(keyOf("box", w, h, radius, top, bottom), [&] { return paintRoundedBox(w, h, radius, top, bottom); });
}

std::shared_ptr<hr::Texture> CoinIcon(int size) {
  return UiImages::Kept(keyOf("coin", size), [&] { return paintCoinIcon(size); });
}

}  // namespace UiKit
