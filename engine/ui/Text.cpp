/*
 * Turns a text component into glyph quads for the canvas. The layout method gathers the
 * component's fields into settings and hands them to the shared layout function, and appendQuads
 * converts the resulting glyphs into tinted quads. Measuring takes the same route with an
 * oversized rect, so it needs no rect transform.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace hr {

std::shared_ptr<Font> Text::activeFont() const { return font ? font : Font::Default(fontStyle == FontStyle::Bold); }

TextLayout Text::layout() {
  RectTransform* rt = rectTransform();
  std::shared_ptr<Font> f = activeFont();
  // An empty layout has no glyphs, so appendQuads then adds nothing.
  if (!rt || !f || !f->valid() || text.empty()) return {};
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  // The glyphs come from the atlas for the pixels drawn, not the screen's: crisp on a
  // high-density screen.
  float scale = std::fabs(rt->lossyScale().y) * gameObject()->engine().pixelRatio();
  // A rect scaled flat gives 0, which becomes 1; with a y scale of -0.5 and a pixel ratio of 2 the
  // result is also 1.
  s.pixelScale = scale > 0.f ? scale : 1.f;
  return LayoutText(*f, text, rt->rect(), s);
}

Vector2 Text::preferredSize() {
  std::shared_ptr<Font> f = activeFont();
  if (!f || !f->valid()) return {};
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.lineSpacing = lineSpacing;
  s.wrap = false;
  // Wrapping is off and best fit stays at its default, off, so only newlines break lines and
  // fontSize is used as it is.
  auto laid = LayoutText(*f, text, Rect{0, -1e6f, 1e6f, 1e6f}, s);
  return {laid.width, laid.height};
}

void Text::appendQuads(std::vector<UiQuad>& out, float alpha) {
  Color c = drawColor(alpha);
  if (c.a <= 0.f || text.empty()) return;
  TextLayout l = layout();
  for (const GlyphQuad& g : l.glyphs) {
    UiQuad q = makeQuad(g.min, g.max, g.uv0, g.uv1, c);
    q.texture = l.atlas;
    q.alphaIsCoverage = true;
    out.push_back(std::move(q));
  }
}

void Text::visit(FieldVisitor& v) {
  Graphic::visit(v);
  v("text", text);
  v("font", font);
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("lineSpacing", lineSpacing);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("resizeTextForBestFit", resizeTextForBestFit);
  v("resizeTextMinSize", resizeTextMinSize);
  v("resizeTextMaxSize", resizeTextMaxSize);
}

}  // namespace hr
