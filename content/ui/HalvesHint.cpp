/*
 * Builds the steering hint beneath the given transform: two faint panels, each carrying an arrow
 * painted in code, with a line of words near their lower edge. The finished tree comes back
 * switched off, so it stays hidden until something activates it.
 */
#include "content/ui/HalvesHint.h"

#include <algorithm>

#include "content/scene/SceneKit.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using hr::Color;
using hr::Vector2;

namespace {

// A fat arrow pointing left (or right, mirrored), drawn in a 128 square.
std::shared_ptr<hr::Texture> arrow(bool right) {
  auto t = UiKit::Blank(128, 128);
  // The sample point is mirrored instead of the shape, so one set of corners serves both arrows:
  // with `right` set, the tip at x = 14 is met at x = 114, since 128 - 114 = 14.
  auto dist = [right](Vector2 p) {
    if (right) p.x = 128.f - p.x;
    const Vector2 head[3] = {{14, 64}, {64, 112}, {64, 16}};
    return std::min(UiKit::PolygonDistance(p, head, 3), UiKit::BoxDistance(p, {86, 64}, {30, 18}, 4));
  };
  // Taking 3 off the distance grows the shape by 3 pixels. This pass has to come first, so the
  // white arrow covers all but a dark outline.
  UiKit::Paint(*t, Color(0.05f, 0.1f, 0.2f, 0.6f), [&](Vector2 p) { return dist(p) - 3.f; });
  UiKit::Paint(*t, Color::white(), dist);
  return t;
}

}  // namespace

namespace HalvesHint {

hr::GameObject* Build(hr::Transform* ready) {
  // Between the title and the start words, clear of the buttons at the edges.
  hr::RectTransform* root = SceneKit::UiChild("Halves", ready, {0, 0.3f}, {1, 0.55f}, {}, {});
  for (bool right : {false, true}) {
    // The panels span 0 to 0.42 and 0.58 to 1 of the width, leaving the middle 16% clear.
    const float x0 = right ? 0.58f : 0.f, x1 = right ? 1.f : 0.42f;
    hr::Image* half = UiKit::Picture(right ? "Right" : "Left", root, {x0, 0}, {x1, 1}, {}, {}, nullptr,
                                     Color(1, 1, 1, 0.16f), false);
    UiKit::Picture("Arrow", half->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {150, 150}, arrow(right),
                   Color::white(), false);
  }
  UiKit::Outlined(UiKit::Label("Words", root, {0.5f, 0}, {0.5f, 0}, {0, -30}, {660, 50},
                               "hold a side to steer \u00b7 holding speeds up", 30, Color::white(), false),
                  2);
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

}  // namespace HalvesHint
