/*
 * Loads TrueType fonts, measures text and bakes glyphs into textures with stb_truetype. Metrics
 * are kept in font units and scaled by size over unitsPerEm_ when asked for. Atlases are built on
 * first use for a few fixed pixel sizes and then reused by glyph(). A font that failed to load is
 * still an object: it measures zero and yields no glyphs, so callers need no null check after
 * Load() or Default().
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace hr {
namespace {

// Characters baked into every atlas: printable ASCII, Latin-1 and the four arrows (the
// keys on the ready screen).
constexpr int kRanges[][2] = {{32, 95}, {160, 96}, {0x2190, 4}};
// Font files are a few hundred kilobytes; a path to something far larger is a mistake.
constexpr size_t kMaxFontBytes = 64u << 20;

stbtt_fontinfo* info(void* p) { return static_cast<stbtt_fontinfo*>(p); }

struct Defaults {
  // Guards the search paths and both cached fonts.
  std::mutex m;
  std::vector<std::string> dirs = Font::DefaultSearchPaths();
  std::shared_ptr<Font> regular, bold;
};
Defaults& defaults() {
  static Defaults d;
  return d;
}

}  // namespace

struct Font::Atlas {
  int pixelSize = 0;
  std::shared_ptr<Texture> texture;
  std::vector<stbtt_packedchar> chars[std::size(kRanges)];
};

// Decodes the UTF-8 character at i and moves i past it; i must be inside s. Malformed or cut-off
// input yields U+FFFD and moves one byte, so a loop over the text still ends and picks up again at
// the next valid character.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte's high bits tell how many bytes follow; a stray continuation byte gives 0 and is
  // rejected.
  size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Strips the length bits from the lead byte. For C3 A9 this leaves 3, and the loop makes (3 <<
  // 6) | 0x29 = 0xE9.
  uint32_t cp = c & (0x3Fu >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += extra + 1;
  return cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::shared_ptr<Font> f(new Font());
  f->path_ = path;
  // In large reads, not a byte at a time through a stream (a few milliseconds of start-up),
  // and kept at its own size.
  std::string bytes, error;
  if (!ReadTextFile(path, kMaxFontBytes, bytes, error)) {
    Log::Write(LogLevel::Error, "UI font: " + error);
    return f;
  }
  // stb_truetype keeps a pointer into this buffer instead of copying it, so data_ must stay
  // unchanged as long as info_ is in use.
  f->data_.assign(bytes.begin(), bytes.end());
  int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  auto* fi = new stbtt_fontinfo();
  if (offset < 0 || !stbtt_InitFont(fi, f->data_.data(), offset)) {
    delete fi;
    f->data_.clear();
    Log::Write(LogLevel::Error, "UI font: " + path + " is not a TrueType font");
    return f;
  }
  f->info_ = fi;
  // The scale for one pixel per em is 1 / unitsPerEm, so its inverse recovers the font's own
  // value, for example 2048.
  f->unitsPerEm_ = 1.f / stbtt_ScaleForMappingEmToPixels(fi, 1.f);
  stbtt_GetFontVMetrics(fi, &f->ascent_, &f->descent_, &f->lineGap_);
  return f;
}

std::vector<std::string> Font::DefaultSearchPaths() {
  std::vector<std::string> dirs = {
      "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
      "/usr/share/fonts/truetype",        "/usr/local/share/fonts",
  };
  if (const char* home = std::getenv("HOME")) dirs.push_back(std::string(home) + "/.local/share/fonts");
  return dirs;
}

void Font::SetSearchPaths(std::vector<std::string> dirs) {
  Defaults& d = defaults();
  std::lock_guard<std::mutex> lock(d.m);
  d.dirs = std::move(dirs);
  // Forgets the cached fonts so that the next Default() searches the new paths; texts already
  // holding one keep it alive.
  d.regular.reset();
  d.bold.reset();
}

std::shared_ptr<Font> Font::Default(bool bold) {
  Defaults& d = defaults();
  std::lock_guard<std::mutex> lock(d.m);
  std::shared_ptr<Font>& slot = bold ? d.bold : d.regular;
  if (slot) return slot;
  const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  for (const std::string& dir : d.dirs) {
    std::string path = dir + "/" + file;
    // With the error code passed in, an unreadable directory counts as not found instead of
    // throwing.
    if (std::filesystem::is_regular_file(path, ec)) return slot = Load(path);
  }
  std::string where;
  for (const std::string& dir : d.dirs) where += (where.empty() ? "" : ", ") + dir;
  Log::Write(LogLevel::Error,
             "UI font not found: " + file + " in " + where + " (install fonts-dejavu-core); texts draw nothing");
  // The empty font is cached too, so the error is logged once and not on each call, until
  // SetSearchPaths() clears it.
  slot.reset(new Font());
  slot->path_ = file;
  return slot;
}

// The cast restores the real type, which delete needs; a font that never loaded has null here,
// which is fine.
Font::~Font() { delete info(info_); }

float Font::ascent(float size) const { return ascent_ / unitsPerEm_ * size; }
// The font stores descent as a negative number below the baseline; this returns it as a positive
// distance.
float Font::descent(float size) const { return -descent_ / unitsPerEm_ * size; }
float Font::lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) / unitsPerEm_ * size; }

bool Font::hasGlyph(uint32_t codepoint) const {
  return valid() && stbtt_FindGlyphIndex(info(info_), static_cast<int>(codepoint)) != 0;
}

// Replaces characters that the atlases do not hold or the font lacks with '?'. advance(),
// kerning() and glyph() all go through it, so measured and drawn text agree.
uint32_t Font::mapped(uint32_t cp) const {
  for (auto& r : kRanges)
    if (cp >= static_cast<uint32_t>(r[0]) && cp < static_cast<uint32_t>(r[0] + r[1])) return hasGlyph(cp) ? cp : '?';
  return '?';
}

float Font::advance(uint32_t codepoint, float size) const {
  if (!valid()) return 0.f;
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(info(info_), static_cast<int>(mapped(codepoint)), &adv, &lsb);
  return adv / unitsPerEm_ * size;
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
  if (!valid()) return 0.f;
  int k = stbtt_GetCodepointKernAdvance(info(info_), static_cast<int>(mapped(left)), static_cast<int>(mapped(right)));
  return k / unitsPerEm_ * size;
}

float Font::measure(std::string_view utf8, float size) const {
  float w = 0.f;
  uint32_t prev = 0;
  // Measures the first line only: it stops at a newline, and NextCodepoint() moves i. Kerning is
  // added between pairs, so the first character has none.
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = NextCodepoint(utf8, i);
    if (cp == '\n') break;
    if (prev) w += kerning(prev, cp, size);
    w += advance(cp, size);
    prev = cp;
  }
  return w;
}

// Picks the first listed size that is not below pixelSize, or the last one for anything larger, so
// glyphs are mostly scaled down. The font must be valid, which both callers check. The atlases are
// held by pointer, so a returned reference survives later additions to the list.
Font::Atlas& Font::atlasFor(float pixelSize) {
  int want = kAtlasSizes[std::size(kAtlasSizes) - 1];
  for (int s : kAtlasSizes)
    if (pixelSize <= static_cast<float>(s)) {
      want = s;
      break;
    }
  for (auto& a : atlases_)
    if (a->pixelSize == want) return *a;

  auto a = std::make_unique<Atlas>();
  a->pixelSize = want;
  int over = want <= 32 ? 2 : 1;  // horizontal oversampling keeps small text crisp
  std::vector<unsigned char> alpha;
  int w = 256, h = 256;
  // Tries again with a larger bitmap until everything fits, doubling width and height in turn:
  // 256x256, 512x256, 512x512. It gives up once the width is 4096; characters left out keep zeroed
  // boxes, which glyph() rejects.
  for (;;) {
    alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr);
    stbtt_PackSetOversampling(&pc, static_cast<unsigned>(over), 1);
    stbtt_pack_range ranges[std::size(kRanges)];
    for (size_t r = 0; r < std::size(kRanges); ++r) {
      a->chars[r].assign(static_cast<size_t>(kRanges[r][1]), stbtt_packedchar{});
      ranges[r] = {};
      // STBTT_POINT_SIZE makes the size mean the em square and not ascent to descent, to match the
      // metrics scaled by unitsPerEm_.
      ranges[r].font_size = STBTT_POINT_SIZE(static_cast<float>(want));
      ranges[r].first_unicode_codepoint_in_range = kRanges[r][0];
      ranges[r].num_chars = kRanges[r][1];
      ranges[r].chardata_for_range = a->chars[r].data();
    }
    int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, static_cast<int>(std::size(kRanges)));
    stbtt_PackEnd(&pc);
    if (ok || w >= 4096) break;
    (w <= h ? w : h) *= 2;
  }
  auto tex = std::make_shared<Texture>();
  tex->width = w;
  tex->height = h;
  tex->repeat = false;
  tex->filterLinear = true;
  tex->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // White with coverage in alpha; the texture stores its bottom row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row y of the bitmap counts from the top, so it goes to row h - 1 - y of the texture.
      size_t dst = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      tex->pixels[dst] = tex->pixels[dst + 1] = tex->pixels[dst + 2] = 255;
      tex->pixels[dst + 3] = alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  a->texture = std::move(tex);
  atlases_.push_back(std::move(a));
  return *atlases_.back();
}

std::shared_ptr<Texture> Font::atlas(float pixelSize) { return valid() ? atlasFor(pixelSize).texture : nullptr; }

// Fills a quad relative to the pen position on the baseline. size sets the quad's dimensions,
// while pixelSize just chooses the atlas.
bool Font::glyph(uint32_t codepoint, float size, float pixelSize, GlyphQuad& out) {
  if (!valid()) return false;
  uint32_t cp = mapped(codepoint);
  Atlas& a = atlasFor(pixelSize);
  const stbtt_packedchar* pc = nullptr;
  for (size_t r = 0; r < std::size(kRanges); ++r) {
    uint32_t first = static_cast<uint32_t>(kRanges[r][0]);
    if (cp >= first && cp < first + static_cast<uint32_t>(kRanges[r][1])) pc = &a.chars[r][cp - first];
  }
  // A space has an empty box, so it returns false and draws nothing, though advance() still moves
  // the pen.
  if (!pc || pc->x1 <= pc->x0 || pc->y1 <= pc->y0) return false;
  float k = size / static_cast<float>(a.pixelSize);
  float tw = static_cast<float>(a.texture->width), th = static_cast<float>(a.texture->height);
  out.codepoint = codepoint;
  // stb offsets grow downwards, so top and bottom swap: yoff -10 and yoff2 2 at k = 1 become a
  // quad from -2 to 10.
  out.min = {pc->xoff * k, -pc->yoff2 * k};
  out.max = {pc->xoff2 * k, -pc->yoff * k};
  // Flipped to match the bottom-up texture: uv0 is the glyph's lower left corner, like min.
  out.uv0 = {pc->x0 / tw, 1.f - pc->y1 / th};
  out.uv1 = {pc->x1 / tw, 1.f - pc->y0 / th};
  return true;
}

}  // namespace hr
