#include "content/ui/SettingButtons.h"

#include <algorithm>
#include <memory>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using hr::Color;
using hr::Vector2;
using UiKit::BoxDistance;
using UiKit::SegmentDistance;

namespace {

constexpr int kIcon = 96;  // pixels of an icon sprite
constexpr float kSide = 112.f;

// A speaker with two sound waves, drawn into a kIcon square.
void speaker(hr::Texture& t, Color c) {
  UiKit::Paint(t, c, [](Vector2 p) {
    float body = BoxDistance(p, {25, 48}, {8, 12}, 2.f);
    const Vector2 q[4] = {{31, 36}, {51, 20}, {51, 76}, {31, 60}};
    float cone = UiKit::PolygonDistance(p, q, 4);
    float waves = 1e9f;
    for (float r : {15.f, 27.f}) {
      Vector2 d = p - Vector2(51, 48);
      bool ahead = d.x > 0.f && std::abs(d.y) < d.x * 1.2f;
      waves = std::min(waves, ahead ? std::abs(d.magnitude() - r) - 3.5f : 1e9f);
    }
    return std::min({body, cone, waves});
  });
}

// A phone shaking: its outline between two zigzags.
void phone(hr::Texture& t, Color c) {
  UiKit::Paint(t, c, [](Vector2 p) {
    float outer = BoxDistance(p, {48, 48}, {15, 26}, 6.f);
    float frame = std::max(outer, -BoxDistance(p, {48, 50}, {9, 18}, 2.f));
    float shake = 1e9f;
    for (float side : {-1.f, 1.f}) {
      float x0 = 48 + side * 24, x1 = 48 + side * 31;
      for (int i = 0; i < 4; ++i) {
        Vector2 a{i % 2 ? x1 : x0, 30.f + i * 12.f}, b{i % 2 ? x0 : x1, 42.f + i * 12.f};
        if (i < 3) shake = std::min(shake, SegmentDistance(p, a, b, 2.5f));
      }
    }
    return std::min(frame, shake);
  });
}

// A red stroke from corner to corner with a dark edge, so it shows on any background.
void strike(hr::Texture& t) {
  UiKit::Paint(t, Color(0.1f, 0.1f, 0.12f, 0.9f), [](Vector2 p) {
    return SegmentDistance(p, {16, 80}, {80, 16}, 8.f);
  });
  UiKit::Paint(t, Color::Hex(0xff6b6b), [](Vector2 p) { return SegmentDistance(p, {16, 80}, {80, 16}, 5.f); });
}

std::shared_ptr<hr::Texture> icon(SettingButtons::Kind kind, bool on) {
  auto t = UiKit::Blank(kIcon, kIcon);
  Color ink = on ? Color::white() : Color::Hex(0x868e96);
  if (kind == SettingButtons::Kind::Sound)
    speaker(*t, ink);
  else
    phone(*t, ink);
  if (!on) strike(*t);
  return t;
}

// One look: its own face, the icon and the word, covering the whole button.
void look(SettingButtons::Kind kind, bool on, hr::Transform* button) {
  const int side = static_cast<int>(kSide);
  auto face = on ? UiKit::RoundedBox(side, side, 24.f, Color::Hex(0x4dabf7), Color::Hex(0x1c7ed6))
                 : UiKit::RoundedBox(side, side, 24.f, Color::Hex(0x495057), Color::Hex(0x343a40));
  hr::Image* bg = UiKit::Picture(on ? "On" : "Off", button, {0, 0}, {1, 1}, {}, {}, face, Color::white(), false);
  UiKit::Picture("Icon", bg->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {76, 76}, icon(kind, on), Color::white(),
                 false);
  UiKit::Label("Word", bg->transform(), {0.5f, 0}, {0.5f, 0}, {0, 22}, {100, 30}, on ? "ON" : "OFF", 24,
               on ? Color::white() : Color::Hex(0xffa8a8));
}

}  // namespace

namespace SettingButtons {

hr::Button* Build(Kind kind, hr::Transform* parent, Vector2 pos) {
  // The button's own picture only catches the finger; the looks draw over it.
  hr::Image* hit = UiKit::Picture(kind == Kind::Sound ? "SoundBtn" : "BuzzBtn", parent, {1, 1}, {1, 1}, pos,
                                  {kSide, kSide}, nullptr, Color::clear(), true);
  auto* b = hit->gameObject()->AddComponent<hr::Button>();
  b->transition = hr::Button::Transition::None;
  look(kind, false, hit->transform());
  look(kind, true, hit->transform());
  UiKit::OutlinedLabel("Caption", hit->transform(), {0.5f, 0}, {0, -20}, {160, 30},
                       kind == Kind::Sound ? "SOUND" : "VIBRATION", 22, Color::white());
  return b;
}

}  // namespace SettingButtons
