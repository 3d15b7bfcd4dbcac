#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/graphics/TextAnchor.h"
#include "engine/ui/Font.h"

namespace hr {

struct TextSettings {
  float fontSize = 14.f;
  float lineSpacing = 1.f;  // multiple of the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // break lines at spaces to fit the rect's width
  bool truncate = false;  // drop lines below the rect (the first line always stays)
  // Best fit: the largest size in [minSize, maxSize] whose layout fits the rect.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  float pixelScale = 1.f;  // screen pixels per unit; picks the atlas
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;  // in the rect's space
  std::shared_ptr<Texture> atlas;
  float fontSize = 0.f;           // the size used (best fit may shrink it)
  std::vector<float> lineWidths;  // one per laid-out line
  float width = 0.f;              // widest line
  float height = 0.f;             // lines × line height
};

// Lays out UTF-8 text (newlines break lines) in `rect` (y up). Nothing for an invalid font.
TextLayout LayoutText(Font& font, std::string_view text, const Rect& rect, const TextSettings& s);

}  // namespace hr
