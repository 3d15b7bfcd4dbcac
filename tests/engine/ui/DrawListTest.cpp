/*
 * Checks the quads that the UI is turned into before drawing. A test lays out images on a canvas,
 * has CollectUi fill a draw list, and compares the corners, texture coordinates, colours and order
 * of the quads with values worked out by hand. Nothing is rendered, so the list itself is the
 * result.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRenderer.h"

namespace hr::test {
namespace {

// Four bytes per pixel, all 255, which is opaque white. The tests depend on the size and on which
// texture a quad points to, not on the picture.
std::shared_ptr<Texture> texture(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(static_cast<size_t>(w * h * 4), 255);
  return t;
}

// x0, y0, x1, y1 of a quad's bottom-left and top-right corners.
PixelRect extent(const UiQuad& q) { return {q.corners[0].x, q.corners[0].y, q.corners[2].x, q.corners[2].y}; }

// Filling must cut the quad and its texture coordinates by the same share, or the picture would be
// squeezed. For the right quarter, x runs from 250 to 300 and u from 0.75 to 1.
TEST(DrawList, FilledImageCropsQuadAndTextureAlike) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    bool subRect;  // sprite is the middle half of the texture's width
    PixelRect quad;
    // Expected texture coordinates at the bottom-left (u0, v0) and top-right (u1, v1) corners. v
    // grows upwards, so the bottom 40% is 0 to 0.4.
    float u0, u1, v0, v1;
  };
  // The image covers x 100..300, y 100..150 of an unscaled 1280x720 canvas.
  const Case cases[] = {
      {"left quarter", Image::FillMethod::Horizontal, Image::Left, 0.25f, false, {100, 100, 150, 150}, 0, 0.25f, 0, 1},
      {"right quarter",
       Image::FillMethod::Horizontal,
       Image::Right,
       0.25f,
       false,
       {250, 100, 300, 150},
       0.75f,
       1,
       0,
       1},
      {"over full clamps", Image::FillMethod::Horizontal, Image::Left, 1.5f, false, {100, 100, 300, 150}, 0, 1, 0, 1},
      {"half of a sprite rect",
       Image::FillMethod::Horizontal,
       Image::Left,
       0.5f,
       true,
       {100, 100, 200, 150},
       0.25f,
       0.5f,
       0,
       1},
      {"bottom 40%", Image::FillMethod::Vertical, Image::Bottom, 0.4f, false, {100, 100, 300, 120}, 0, 1, 0, 0.4f},
  };
  for (const Case& c : cases) {
    UiScene ui(1280, 720, false);
    Image* img = ui.image("bar", nullptr, 100, 100, 300, 150);
    img->sprite = texture(64, 16);
    // Starts at pixel 16 and is 32 wide in a texture of 64, so the full sprite spans u 0.25 to
    // 0.75 and its left half 0.25 to 0.5.
    if (c.subRect) img->spriteRect = Rect{16, 0, 32, 16};
    img->type = Image::Type::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    UiDrawList dl;
    CollectUi(ui.engine, dl);
    // Stops the test before quads[0] is read from an empty list.
    ASSERT_EQ(dl.quads.size(), 1u) << c.name;
    expectRect(extent(dl.quads[0]), c.quad, c.name);
    EXPECT_NEAR(dl.quads[0].uv0.x, c.u0, 1e-5f) << c.name;
    EXPECT_NEAR(dl.quads[0].uv1.x, c.u1, 1e-5f) << c.name;
    EXPECT_NEAR(dl.quads[0].uv0.y, c.v0, 1e-5f) << c.name;
    EXPECT_NEAR(dl.quads[0].uv1.y, c.v1, 1e-5f) << c.name;
    EXPECT_EQ(dl.quads[0].texture, img->sprite) << c.name;
  }
}

TEST(DrawList, EmptyFillDrawsNothing) {
  UiScene ui(1280, 720, false);
  Image* img = ui.image("bar", nullptr, 100, 100, 300, 150);
  img->type = Image::Type::Filled;
  img->fillAmount = 0;
  UiDrawList dl;
  CollectUi(ui.engine, dl);
  // A fill of 0 must leave no quad at all, not one with no width.
  EXPECT_TRUE(dl.quads.empty());
}

// Five images are made and four quads come out, since the one with group alpha 0 is left out.
TEST(DrawList, OrderFollowsCanvasesAndHierarchyAndGroupsMultiplyAlpha) {
  UiScene ui(1280, 720, false);
  GameObject* topGo = GameObject::Create("TopCanvas");
  // This canvas gets its image before the panel exists, yet it is drawn last, so the order in
  // which images are made does not decide.
  topGo->AddComponent<Canvas>()->sortingOrder = 5;
  ui.image("top", topGo->transform(), 0, 0, 10, 10)->color = Color(0, 0, 1, 1);

  Image* panel = ui.image("panel", nullptr, 0, 0, 100, 100);
  panel->color = Color(1, 0, 0, 0.8f);
  panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* inner = ui.image("inner", panel->transform(), 0, 0, 50, 50);
  inner->color = Color(0, 1, 0, 1);
  inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* gone = ui.image("gone", panel->transform(), 0, 0, 50, 50);
  gone->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  ui.image("after", nullptr, 0, 0, 20, 20)->color = Color(1, 1, 0, 1);

  UiDrawList dl;
  CollectUi(ui.engine, dl);
  ASSERT_EQ(dl.quads.size(), 4u);
  EXPECT_EQ(dl.quads[0].color, Color(1, 0, 0, 0.4f));   // panel: 0.8 x 0.5
  // A parent's group alpha reaches its children, but its own colour does not: with the panel's 0.8
  // included, this would be 0.2.
  EXPECT_EQ(dl.quads[1].color, Color(0, 1, 0, 0.25f));  // inner: 0.5 x 0.5
  EXPECT_EQ(dl.quads[2].color, Color(1, 1, 0, 1));      // later sibling of the panel
  EXPECT_EQ(dl.quads[3].color, Color(0, 0, 1, 1));      // higher sorting order, drawn last
  // An image without a sprite still gives a quad, with no texture.
  EXPECT_EQ(dl.quads[0].texture, nullptr);
}

TEST(DrawList, NativeSizeAndPreservedAspect) {
  UiScene ui(540, 960);  // scale 0.75
  // The anchors start apart, so the rect stretches with the canvas. SetNativeSize has to bring
  // them together for the size to be the sprite's own.
  RectTransform* rt = ui.rect("icon", nullptr, {{0.2f, 0.2f}, {0.8f, 0.4f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite = texture(64, 32);
  img->SetNativeSize();
  EXPECT_EQ(rt->anchorMax(), Vector2(0.2f, 0.2f));
  // Measured in canvas units, before scaling, so it is 64 and not 64 x 0.75 = 48.
  EXPECT_NEAR(rt->rect().width, 64.f, 1e-4f);
  EXPECT_NEAR(rt->rect().height, 32.f, 1e-4f);

  // A 100x100 rect shows the 2:1 sprite 100 wide and 50 high, centred on the pivot.
  rt->set_sizeDelta({100, 100});
  img->preserveAspect = true;
  UiDrawList dl;
  CollectUi(ui.engine, dl);
  ASSERT_EQ(dl.quads.size(), 1u);
  PixelRect q = extent(dl.quads[0]);
  // The quad is in pixels: 100 x 0.75 = 75 wide and 50 x 0.75 = 37.5 high.
  EXPECT_NEAR(q.x1 - q.x0, 75.f, 1e-3f);
  EXPECT_NEAR(q.y1 - q.y0, 37.5f, 1e-3f);
  PixelRect r = pixelRect(rt);
  // The rect is 75 pixels high, which leaves 37.5 spare, half of it below the picture.
  EXPECT_NEAR(q.y0 - r.y0, 18.75f, 1e-3f);
}

}  // namespace
}  // namespace hr::test
