/*
 * Gives the UI tests a small scene to build in and a way to compare rectangles in screen pixels.
 * UiScene owns an engine with one canvas; rect() and image() add objects to it, and pixelRect()
 * and expectRect() read back and check where they landed.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hr::test {

// Screen-pixel rectangle of a rect transform, from its world corners.
struct PixelRect {
  float x0, y0, x1, y1;
};

// Corners 0 and 2 are opposite ones, lower-left and upper-right, so the result describes the rect
// only while it is not rotated.
inline PixelRect pixelRect(RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The label tells apart checks that would otherwise all fail at the same lines.
inline void expectRect(const PixelRect& got, const PixelRect& want, const std::string& what) {
  EXPECT_NEAR(got.x0, want.x0, 1e-3f) << what;
  EXPECT_NEAR(got.y0, want.y0, 1e-3f) << what;
  EXPECT_NEAR(got.x1, want.x1, 1e-3f) << what;
  EXPECT_NEAR(got.y1, want.y1, 1e-3f) << what;
}

struct RectSpec {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{0, 0}, size{100, 100};
};

// An engine with one overlay canvas (optionally scaled from 720x1280) and helpers to add rects.
class UiScene {
 public:
  UiScene(int w, int h, bool scaled = true) : engine(config(w, h)) {
    GameObject* go = GameObject::Create("Canvas");
    canvas = go->AddComponent<Canvas>();
    if (scaled) go->AddComponent<CanvasScaler>();
  }

  RectTransform* rect(const std::string& name, Transform* parent, const RectSpec& s = {}) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent ? parent : canvas->transform(), false);
    rt->set_anchorMin(s.anchorMin);
    rt->set_anchorMax(s.anchorMax);
    rt->set_pivot(s.pivot);
    rt->set_sizeDelta(s.size);
    // The anchored position runs from the anchors to the pivot, so it is written once those are
    // final.
    rt->set_anchoredPosition(s.pos);
    return rt;
  }

  // A plain-colour image over the given pixel rectangle of an unscaled canvas.
  Image* image(const std::string& name, Transform* parent, float x0, float y0, float x1, float y1) {
    RectSpec s;
    s.anchorMin = s.anchorMax = s.pivot = {0, 0};
    // The parent must have a rect transform, as the cast result is used directly.
    RectTransform* p = parent ? dynamic_cast<RectTransform*>(parent) : canvas->rectTransform();
    // World position of the parent's lower-left corner. A child at pixel 150 in a parent that
    // starts at 100 gets the position 50.
    Vector3 origin = p->TransformPoint({p->rect().x, p->rect().y, 0});
    s.pos = {x0 - origin.x, y0 - origin.y};
    s.size = {x1 - x0, y1 - y0};
    return rect(name, p, s)->gameObject()->AddComponent<Image>();
  }

  // Static, so the constructor can call it while the engine member is still being initialised.
  static EngineConfig config(int w, int h) {
    EngineConfig c;
    c.width = w;
    c.height = h;
    return c;
  }

  Engine engine;
  Canvas* canvas = nullptr;
};

}  // namespace hr::test
