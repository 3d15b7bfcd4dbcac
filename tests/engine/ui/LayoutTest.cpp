/*
 * Checks that rect transforms and the canvas scaler turn anchors, pivots and sizes into the right
 * screen pixels. A layout test builds a UiScene, adds rects through its helper and compares world
 * corners with rectangles worked out by hand; some tests then move, resize or copy a rect and read
 * it back. The scaler's factor is also tested alone, on a bare component without a scene. Pixel y
 * grows upwards, so y0 is a bottom edge.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace hr::test {
namespace {

// Hand-worked: 540x960 scales the 720x1280 reference by 0.75 (both ratios 0.75);
// 1280x720 gives 2^((log2(1280/720) + log2(720/1280)) / 2) = 1, a 1280x720 canvas.
struct ScreenCase {
  int w, h;
  float scale;
  // Expected screen pixels, lower-left corner first and then upper-right, one rectangle for each
  // rect the test builds.
  PixelRect centre, topLeft, bottomStretch, fullStretch, parent, child, grandchild;
};

// Shown as its screen size in test names and failures, not as its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

// The rects are worked out in canvas units and then scaled. At 540x960 the canvas is 720x1280
// units, so the centre rect spans 260 to 460 across and 590 to 690 up; 0.75 times that is 195 to
// 345 and 442.5 to 517.5.
const ScreenCase kScreens[] = {
    {540,
     960,
     0.75f,
     {195, 442.5f, 345, 517.5f},
     {15, 900, 90, 937.5f},
     {15, 7.5f, 525, 52.5f},
     {37.5f, 75, 502.5f, 885},
     {307.5f, 802.5f, 532.5f, 952.5f},
     {311.25f, 806.25f, 416.25f, 948.75f},
     {401.25f, 933.75f, 416.25f, 948.75f}},
    {1280,
     720,
     1.f,
     {540, 310, 740, 410},
     {20, 640, 120, 690},
     {20, 10, 1260, 70},
     {50, 100, 1230, 620},
     {970, 510, 1270, 710},
     {975, 515, 1115, 705},
     {1095, 685, 1115, 705}},
};

class LayoutTest : public ::testing::TestWithParam<ScreenCase> {};

// A size is added to the span between the anchors: the bottom rect stretches over 720 units and
// its -40 leaves 680, or 510 pixels at 0.75. Where the anchors coincide the span is zero and the
// size is the plain width or height.
TEST_P(LayoutTest, AnchorsPivotSizeAndNestingGivePixelRects) {
  const ScreenCase& c = GetParam();
  UiScene ui(c.w, c.h);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.scale);

  RectTransform* centre = ui.rect("centre", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
  RectTransform* topLeft = ui.rect("topLeft", nullptr, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}});
  RectTransform* bottom = ui.rect("bottom", nullptr, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}});
  RectTransform* full = ui.rect("full", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
  RectTransform* parent = ui.rect("parent", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 200}});
  // Half the parent's 300 units less 10 gives a width of 140, and its full 200 less 10 gives a
  // height of 190.
  RectTransform* child = ui.rect("child", parent, {{0, 0}, {0.5f, 1}, {0, 0}, {5, 5}, {-10, -10}});
  RectTransform* grandchild = ui.rect("grandchild", child, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}});

  expectRect(pixelRect(centre), c.centre, "centre");
  expectRect(pixelRect(topLeft), c.topLeft, "top-left");
  expectRect(pixelRect(bottom), c.bottomStretch, "bottom stretch");
  expectRect(pixelRect(full), c.fullStretch, "full stretch");
  expectRect(pixelRect(parent), c.parent, "parent");
  expectRect(pixelRect(child), c.child, "child");
  expectRect(pixelRect(grandchild), c.grandchild, "grandchild");

  // rect() is in canvas units, whatever the screen.
  EXPECT_NEAR(child->rect().width, 140.f, 1e-4f);
  EXPECT_NEAR(child->rect().height, 190.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, ::testing::ValuesIn(kScreens), [](const auto& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

TEST(Layout, ScreenResizeKeepsAnchoredPositionsNotPixels) {
  UiScene ui(540, 960);
  RectTransform* topLeft = ui.rect("topLeft", nullptr, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}});
  expectRect(pixelRect(topLeft), {15, 900, 90, 937.5f}, "before");
  // No canvas update is forced before the corners are read again, so they must already follow the
  // new scale of 1.
  ui.engine.setScreenSize(1280, 720);
  expectRect(pixelRect(topLeft), {20, 640, 120, 690}, "after");
  EXPECT_EQ(topLeft->anchoredPosition(), Vector2(20, -30));
}

TEST(Layout, WritingPositionDirectlyMovesTheAnchoredPosition) {
  // Tweens and SetParent write the plain transform; the rect must follow, not snap back.
  UiScene ui(1280, 720);
  RectTransform* rt = ui.rect("r", nullptr, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50}});
  // With both anchors at the canvas corner and a scale of 1, the anchored position equals the
  // world position.
  rt->set_position({400, 300, 0});
  EXPECT_EQ(rt->anchoredPosition(), Vector2(400, 300));
  // The centre is (640, 360), so this local position lands at (600, 370).
  rt->set_localPosition({-40, 10, 0});  // the canvas centre is the parent's origin
  EXPECT_EQ(rt->anchoredPosition(), Vector2(600, 370));
  // A layout pass must keep the written position instead of restoring the one given to rect().
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(rt->position(), Vector3(600, 370, 0));
}

TEST(Layout, OffsetsSetTheEdgesInsideStretchedAnchors) {
  UiScene ui(1280, 720);
  // The uneven pivot shows that offsets place the edges whatever the pivot: the rect runs from 10
  // to 1280 - 30 = 1250 across and from 20 to 720 - 40 = 680 up.
  RectTransform* rt = ui.rect("r", nullptr, {{0, 0}, {1, 1}, {0.3f, 0.8f}, {0, 0}, {0, 0}});
  rt->set_offsetMin({10, 20});
  rt->set_offsetMax({-30, -40});
  expectRect(pixelRect(rt), {10, 20, 1250, 680}, "offsets");
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  // The anchors still span 1280 units, so a width of 100 takes a size delta of -1180.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_NEAR(rt->rect().width, 100.f, 1e-4f);
}

TEST(Layout, InstantiatedCopyLaysOutLikeTheOriginal) {
  UiScene ui(540, 960);
  RectTransform* parent = ui.rect("parent", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 200}});
  ui.rect("child", parent, {{0, 0}, {0.5f, 1}, {0, 0}, {5, 5}, {-10, -10}});
  GameObject* copy = Instantiate(parent->gameObject(), ui.canvas->transform());
  // The cast gives null if the copy's child came back with a plain transform, and the assert then
  // stops before its corners are read.
  auto* copyChild = dynamic_cast<RectTransform*>(copy->transform()->GetChild(0));
  ASSERT_NE(copyChild, nullptr);
  expectRect(pixelRect(copyChild), {311.25f, 806.25f, 416.25f, 948.75f}, "copied child");
}

TEST(Layout, GraphicOnAPlainObjectGetsARectTransform) {
  UiScene ui(1280, 720);
  GameObject* go = GameObject::Create("img");
  // The parent is set before Image brings the rect transform, and the link must survive that
  // change.
  go->transform()->SetParent(ui.canvas->transform(), false);
  auto* img = go->AddComponent<Image>();
  ASSERT_NE(img->rectTransform(), nullptr);
  EXPECT_EQ(img->rectTransform()->parent(), ui.canvas->transform());
  EXPECT_EQ(img->canvas(), ui.canvas);
}

}  // namespace
}  // namespace hr::test

namespace hr::test {
namespace {

// Ratios are taken against 720x1280. For 1280x720 they are 1.78 and 0.5625: match 0 takes the
// width's, match 1 the height's, Expand the smaller and Shrink the larger.
TEST(CanvasScaler, FactorForEachMatchRule) {
  using Mode = CanvasScaler::ScreenMatchMode;
  struct Case {
    CanvasScaler::ScaleMode scale;
    Mode mode;
    // The Expand and Shrink rows hold 0.5, which would give 1 at 1280x720 if those modes used it.
    float match;
    int w, h;
    float want;
  } cases[] = {
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::MatchWidthOrHeight, 0.f, 1280, 720, 1280.f / 720},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::MatchWidthOrHeight, 1.f, 1280, 720, 720.f / 1280},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::MatchWidthOrHeight, 0.5f, 1440, 2560, 2.f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::Expand, 0.5f, 1280, 720, 720.f / 1280},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::Shrink, 0.5f, 1280, 720, 1280.f / 720},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, Mode::MatchWidthOrHeight, 0.5f, 0, 0, 1.f},  // no screen yet
      {CanvasScaler::ScaleMode::ConstantPixelSize, Mode::MatchWidthOrHeight, 0.5f, 1280, 720, 2.f},
  };
  for (const Case& c : cases) {
    CanvasScaler s;
    s.uiScaleMode = c.scale;
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    // Set for every row, but it must count only under ConstantPixelSize.
    s.scaleFactor = 2.f;
    EXPECT_NEAR(s.factorFor(c.w, c.h), c.want, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
}

}  // namespace
}  // namespace hr::test
