#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"

namespace hr {

// A TrueType face (DejaVu Sans by default) read with stb_truetype: metrics for layout, and
// glyph atlases (hr::Texture, white with alpha = coverage) baked lazily at a few pixel sizes;
// a text is drawn from the smallest baked size at or above its on-screen size, scaled.
//
// Drawing text elsewhere (3D labels), the simple way:
//   std::shared_ptr<Font> font = Font::Default();        // or Font::Default(true) for bold
//   TextSettings s; s.fontSize = 64; s.alignment = TextAnchor::MiddleCenter; s.wrap = false;
//   TextLayout l = LayoutText(*font, "x3", Rect{-50, -50, 100, 100}, s);   // TextLayout.h
//   for (const GlyphQuad& g : l.glyphs)  // g.min..g.max in the rect's units, y up;
//     draw a quad with uv g.uv0..g.uv1 on l.atlas, the colour's alpha times the atlas alpha.
// Scale the units into the world as you like (e.g. 1 / fontSize per unit). An invalid font
// (file missing) lays out nothing; its one error was already logged.
//
// Metrics are exact (unrounded) font units scaled to `size`, the em size in pixels, so the
// same text measures the same whatever atlas draws it. Main thread only, apart from the
// default-font cache, which is locked.
struct GlyphQuad {
  uint32_t codepoint = 0;
  Vector2 min, max;  // quad corners relative to the pen on the baseline (y up)
  Vector2 uv0, uv1;  // bottom-left and top-right texture coordinates in the atlas
};

class Font {
 public:
  // Reads a font file. Never null: on failure the font is invalid and one error is logged.
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans (Bold), looked up once in the search directories; a missing file is logged
  // once and gives an invalid font.
  static std::shared_ptr<Font> Default(bool bold = false);
  // Directories searched for the default fonts (known Debian and common Linux places).
  static std::vector<std::string> DefaultSearchPaths();
  // Replaces the search directories and forgets the cached defaults (tests, packaging).
  static void SetSearchPaths(std::vector<std::string> dirs);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return info_ != nullptr; }
  const std::string& path() const { return path_; }

  // Distance from the baseline up to the top of the tallest glyphs.
  float ascent(float size) const;
  // Distance from the baseline down to the bottom of the lowest glyphs (positive).
  float descent(float size) const;
  // Baseline to baseline.
  float lineHeight(float size) const;
  float advance(uint32_t codepoint, float size) const;
  float kerning(uint32_t left, uint32_t right, float size) const;
  // Width of one line of UTF-8 text (no wrapping; a newline ends the measure).
  float measure(std::string_view utf8, float size) const;
  // Whether the face has a glyph for this character (others draw as '?').
  bool hasGlyph(uint32_t codepoint) const;

  // Glyph quad at `size`, drawn from the atlas chosen for `pixelSize` on screen.
  // False for characters without a visible shape (space) or an invalid font.
  bool glyph(uint32_t codepoint, float size, float pixelSize, GlyphQuad& out);
  // The atlas the glyphs for `pixelSize` come from (null for an invalid font).
  std::shared_ptr<Texture> atlas(float pixelSize);

  // Pixel sizes at which atlases are baked.
  static constexpr int kAtlasSizes[] = {16, 32, 64};

 private:
  Font() = default;
  struct Atlas;
  Atlas& atlasFor(float pixelSize);
  uint32_t mapped(uint32_t codepoint) const;

  std::string path_;
  std::vector<unsigned char> data_;
  void* info_ = nullptr;  // stbtt_fontinfo
  float unitsPerEm_ = 1.f;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::vector<std::unique_ptr<Atlas>> atlases_;
};

// Next code point of a UTF-8 string; invalid bytes read as U+FFFD, one byte each.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace hr
