/*
 * Breaks UTF-8 text into lines and places a quad for each visible glyph in a rect whose y axis
 * points up. LayoutText settles the size and the lines first, drops lines that overflow when asked
 * to, then walks a pen along each baseline. Breaking and placing use the same advances and
 * kerning, so measured and drawn widths agree.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

struct Line {
  std::vector<uint32_t> cps;
};

float lineWidth(Font& f, const std::vector<uint32_t>& cps, float size) {
  // Trailing spaces do not count, so aligned lines end at their last visible character.
  size_t n = cps.size();
  while (n > 0 && cps[n - 1] == ' ') --n;
  float w = 0.f;
  for (size_t i = 0; i < n; ++i) {
    if (i) w += f.kerning(cps[i - 1], cps[i], size);
    w += f.advance(cps[i], size);
  }
  return w;
}

std::vector<Line> breakLines(Font& f, std::string_view text, float size, bool wrap, float maxWidth) {
  std::vector<Line> lines(1);
  // The small tolerance keeps rounding from wrapping a line that is exactly as wide as the rect.
  const float limit = maxWidth + 1e-3f;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      continue;
    }
    if (cp == '\t') cp = ' ';
    std::vector<uint32_t>& cur = lines.back().cps;
    cur.push_back(cp);
    // Spaces may run past the limit because lineWidth ignores trailing ones. A line's first
    // character stays however narrow the rect is, so a break never leaves an endless run of empty
    // lines.
    if (!wrap || cp == ' ' || cur.size() < 2 || lineWidth(f, cur, size) <= limit) continue;
    // Too wide: break after the last space, or before this character inside a long word.
    std::vector<uint32_t> rest;
    auto space = std::find(cur.rbegin(), cur.rend(), uint32_t{' '});
    if (space != cur.rend()) {
      // If "ab cd" overflows at the d, the space is at index 2: the line keeps "ab", "cd" starts
      // the next one and that space is dropped.
      size_t at = static_cast<size_t>(cur.rend() - space) - 1;
      rest.assign(cur.begin() + static_cast<long>(at) + 1, cur.end());
      cur.resize(at);
    } else {
      rest.push_back(cp);
      cur.pop_back();
    }
    lines.push_back(Line{std::move(rest)});
  }
  return lines;
}

}  // namespace

TextLayout LayoutText(Font& font, std::string_view text, const Rect& rect, const TextSettings& s) {
  TextLayout out;
  if (!font.valid()) return out;

  float size = s.fontSize;
  std::vector<Line> lines;
  auto heightOf = [&](size_t n, float sz) {
    return n == 0
               ? 0.f
               : font.ascent(sz) + font.descent(sz) + static_cast<float>(n - 1) * font.lineHeight(sz) * s.lineSpacing;
  };
  if (s.bestFit) {
    int hi = std::max(s.maxSize, s.minSize);
    // Going downwards makes the first fit the largest one. If nothing fits, size and lines keep
    // the values of the last pass, at minSize.
    for (int sz = hi; sz >= s.minSize; --sz) {
      size = static_cast<float>(sz);
      lines = breakLines(font, text, size, s.wrap, rect.width);
      float widest = 0.f;
      for (auto& l : lines) widest = std::max(widest, lineWidth(font, l.cps, size));
      if (heightOf(lines.size(), size) <= rect.height + 1e-3f && widest <= rect.width + 1e-3f) break;
    }
  } else {
    lines = breakLines(font, text, size, s.wrap, rect.width);
  }
  // The first line survives even when it is taller than the rect.
  if (s.truncate)
    while (lines.size() > 1 && heightOf(lines.size(), size) > rect.height + 1e-3f) lines.pop_back();

  out.fontSize = size;
  out.height = heightOf(lines.size(), size);
  // The same product goes to font.glyph below, so the texture coordinates belong to this atlas.
  out.atlas = font.atlas(size * s.pixelScale);

  int a = static_cast<int>(s.alignment);
  // Value 5 gives column 2 and row 1, right and middle. For row 1, a text 40 high in a rect 100
  // high starts 30 below the top edge.
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = rect.yMax() - (rect.height - out.height) * 0.5f * static_cast<float>(row);
  float baseline = top - font.ascent(size);
  float step = font.lineHeight(size) * s.lineSpacing;
  for (const Line& l : lines) {
    float w = lineWidth(font, l.cps, size);
    out.lineWidths.push_back(w);
    out.width = std::max(out.width, w);
    float x = rect.xMin() + (rect.width - w) * 0.5f * static_cast<float>(column);
    for (size_t i = 0; i < l.cps.size(); ++i) {
      if (i) x += font.kerning(l.cps[i - 1], l.cps[i], size);
      GlyphQuad g;
      if (font.glyph(l.cps[i], size, size * s.pixelScale, g)) {
        g.min += Vector2{x, baseline};
        g.max += Vector2{x, baseline};
        out.glyphs.push_back(g);
      }
      // The pen moves even when there was no quad, which is how spaces take up room.
      x += font.advance(l.cps[i], size);
    }
    baseline -= step;
  }
  return out;
}

}  // namespace hr
