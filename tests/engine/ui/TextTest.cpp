/*
 * Checks text layout against known glyph advances, then the quads that a Text component hands to
 * the renderer. The layout tests call LayoutText directly with a font and settings, and compare
 * widths, line breaks, alignment and the best-fit size. The component tests go through CollectUi
 * on a scene, covering canvas scale, the outline and a font that cannot be found.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace hr::test {
namespace {

// DejaVu Sans: every digit advances 1303 of 2048 units, a space 651, and digits do not kern.
constexpr float kDigit = 1303.f / 2048.f, kSpace = 651.f / 2048.f;

// A missing font is recorded as a non-fatal failure, because gtest's fatal assertions cannot be
// used in a function that returns a value.
std::shared_ptr<Font> font() {
  auto f = Font::Default();
  if (!f->valid()) ADD_FAILURE() << "DejaVu Sans is not installed";
  return f;
}

TEST(TextLayout, WidthOfAKnownString) {
  auto f = font();
  EXPECT_NEAR(f->measure("0123456789", 100), 10 * kDigit * 100, 1e-3f);
  TextSettings s;
  s.fontSize = 100;
  s.wrap = false;
  // Four digits and a space at size 100 come to 254.5 + 31.8 = 286.3, well inside the 2000 wide
  // rect.
  TextLayout l = LayoutText(*f, "00 00", Rect{0, 0, 2000, 200}, s);
  ASSERT_EQ(l.lineWidths.size(), 1u);
  EXPECT_NEAR(l.width, (4 * kDigit + kSpace) * 100, 1e-3f);
  EXPECT_EQ(l.glyphs.size(), 4u);  // the space has no quad
  EXPECT_NE(l.atlas, nullptr);
}

TEST(TextLayout, WrapsAtSpacesAndInsideLongWords) {
  auto f = font();
  const float d = kDigit * 100, sp = kSpace * 100;
  struct Case {
    const char* text;
    float width;
    std::vector<float> lineWidths;
  } cases[] = {
      {"0000 0000", 500, {4 * d, 4 * d}},  // 540.8 wide together; the space goes at the break
      {"0000 0000", 600, {8 * d + sp}},
      {"0000000000", 300, {4 * d, 4 * d, 2 * d}},  // 5 digits are 318 wide
      {"00\n00", 2000, {2 * d, 2 * d}},
  };
  for (const Case& c : cases) {
    TextSettings s;
    // Wrapping stays at its default here, and the narrow cases rely on that being on.
    s.fontSize = 100;
    TextLayout l = LayoutText(*f, c.text, Rect{0, 0, c.width, 1000}, s);
    // The counts must match before the loop below indexes the expected widths.
    ASSERT_EQ(l.lineWidths.size(), c.lineWidths.size()) << c.text << " in " << c.width;
    for (size_t i = 0; i < l.lineWidths.size(); ++i)
      EXPECT_NEAR(l.lineWidths[i], c.lineWidths[i], 1e-3f) << c.text << " line " << i;
  }
}

TEST(TextLayout, AlignmentShiftsLinesWithinTheRect) {
  auto f = font();
  TextSettings s;
  s.fontSize = 50;
  const Rect r{-500, -100, 1000, 200};
  s.alignment = TextAnchor::UpperLeft;
  TextLayout left = LayoutText(*f, "0123", r, s);
  s.alignment = TextAnchor::MiddleCenter;
  TextLayout centre = LayoutText(*f, "0123", r, s);
  s.alignment = TextAnchor::LowerRight;
  TextLayout right = LayoutText(*f, "0123", r, s);
  ASSERT_FALSE(left.glyphs.empty());
  float w = 4 * kDigit * 50;
  // Comparing the same glyph in two layouts cancels its bearing and leaves the line's shift: the
  // text is 127.2 wide, so centring moves it 436.4 and right alignment 872.8.
  EXPECT_NEAR(centre.glyphs[0].min.x - left.glyphs[0].min.x, (1000 - w) / 2, 1e-3f);
  EXPECT_NEAR(right.glyphs[0].min.x - left.glyphs[0].min.x, 1000 - w, 1e-3f);
  float h = f->ascent(50) + f->descent(50);
  // Lower lines have smaller y, so the upper layout comes first in the subtraction. The height of
  // a single line is ascent plus descent.
  EXPECT_NEAR(left.glyphs[0].min.y - centre.glyphs[0].min.y, (200 - h) / 2, 1e-3f);
  EXPECT_NEAR(left.glyphs[0].min.y - right.glyphs[0].min.y, 200 - h, 1e-3f);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
  auto f = font();
  TextSettings s;
  s.bestFit = true;
  s.minSize = 10;
  s.maxSize = 100;
  // With wrapping off the text cannot break to allow a larger size, and the 200 high rect leaves
  // the width as the limit.
  s.wrap = false;
  // 10 digits are 6.36 x size wide: 318 fits size 49, not 50.
  EXPECT_EQ(LayoutText(*f, "0123456789", Rect{0, 0, 318, 200}, s).fontSize, 49.f);
}

TEST(TextComponent, DrawsCoverageQuadsAtCanvasScaleWithOutlineBehind) {
  UiScene ui(540, 960);  // scale 0.75
  RectTransform* rt = ui.rect("label", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1000, 200}});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->text = "1st";
  text->fontSize = 40;
  text->color = Color(1, 1, 1, 0.5f);
  UiDrawList dl;
  CollectUi(ui.engine, dl);
  ASSERT_EQ(dl.quads.size(), 3u);
  for (const UiQuad& q : dl.quads) {
    EXPECT_TRUE(q.alphaIsCoverage);
    // Glyphs are drawn from the atlas for their size on screen: 40 units at 0.75 are 30 pixels.
    EXPECT_EQ(q.texture, font()->atlas(30));
    EXPECT_EQ(q.color, Color(1, 1, 1, 0.5f));
  }
  // The text starts at the rect's left edge (screen centre) plus the '1' glyph's bearing.
  EXPECT_NEAR(dl.quads[0].corners[0].x, 270 + text->layout().glyphs[0].min.x * 0.75f, 1e-3f);
  // The preferred width stays in canvas units, so it is measured at size 40, not 30.
  EXPECT_NEAR(text->preferredWidth(), font()->measure("1st", 40), 1e-3f);

  auto* outline = rt->gameObject()->AddComponent<Outline>();
  outline->effectColor = Color(0, 0, 0, 1);
  CollectUi(ui.engine, dl);
  // Four outline copies and the text itself make 5 x 3 glyphs. The list is reused, so a total of
  // 15 and not 18 also shows that collecting starts it afresh.
  ASSERT_EQ(dl.quads.size(), 15u);
  EXPECT_EQ(dl.quads[0].color, Color(0, 0, 0, 0.5f));  // outline first, with the text's alpha
  // Quad 12 is the text's first glyph and quad 0 its first outline copy, one canvas unit to the
  // right.
  EXPECT_NEAR(dl.quads[0].corners[0].x - dl.quads[12].corners[0].x, 0.75f, 1e-3f);
  EXPECT_EQ(dl.quads[14].color, Color(1, 1, 1, 0.5f));
}

TEST(TextComponent, MissingFontLogsOneErrorAndDrawsNothing) {
  LogCapture log;
  // The search paths are shared by the whole process, so they are put back after the scene is
  // gone; later tests need the real font.
  Font::SetSearchPaths({"/nonexistent/fonts"});
  {
    UiScene ui(540, 960);
    RectTransform* rt = ui.rect("label", nullptr);
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "hello";
    UiDrawList dl;
    CollectUi(ui.engine, dl);
    // A second pass must not log the error again.
    CollectUi(ui.engine, dl);
    EXPECT_TRUE(dl.quads.empty());
    EXPECT_EQ(text->preferredWidth(), 0.f);
  }
  Font::SetSearchPaths(Font::DefaultSearchPaths());
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "DejaVuSans.ttf"));
  EXPECT_TRUE(font()->valid());  // found again once the paths are back
}

}  // namespace
}  // namespace hr::test
