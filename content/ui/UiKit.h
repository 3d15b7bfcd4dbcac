#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/Material.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hr {
class Button;
class Image;
class Text;
class Transform;
}  // namespace hr

// Building blocks of the game's interface: words, pictures and buttons under a canvas, and
// the sprites drawn for them in code. Sizes are canvas units at the 720x1280 reference.
namespace UiKit {

// A centred text that never catches the finger (a tap under words reaches what is below).
hr::Text* Label(const std::string& name, hr::Transform* parent, hr::Vector2 anchorMin, hr::Vector2 anchorMax,
                hr::Vector2 pos, hr::Vector2 size, const std::string& text, int fontSize, hr::Color c,
                bool bold = true);
// A dark blue outline around a text, `width` canvas units thick: words over the sky, the
// snow and the moving scene stay readable.
hr::Text* Outlined(hr::Text* t, float width);
// Shrinks a one-line text, down to `minSize`, until it fits its rect: a rank of two digits
// on its medal, a long word across the screen.
hr::Text* FitToRect(hr::Text* t, int minSize);
// A label with an outline in proportion to its size.
hr::Text* OutlinedLabel(const std::string& name, hr::Transform* parent, hr::Vector2 anchor, hr::Vector2 pos,
                        hr::Vector2 size, const std::string& text, int fontSize, hr::Color c);
hr::Image* Picture(const std::string& name, hr::Transform* parent, hr::Vector2 anchorMin, hr::Vector2 anchorMax,
                   hr::Vector2 pos, hr::Vector2 size, std::shared_ptr<hr::Texture> sprite, hr::Color c,
                   bool catchesTaps);
// A big rounded button in `face` with `words` on it, at a point anchor.
hr::Button* WordButton(const std::string& name, hr::Transform* parent, hr::Vector2 anchor, hr::Vector2 pos,
                       hr::Vector2 size, const std::string& words, int fontSize, hr::Color face);

// Lets the key `key` and the gamepad button `pad` (as SDL names them, "T" and "y") press
// `b`, and names them under it for a player on the keys or a gamepad.
hr::Button* WithShortcut(hr::Button* b, const std::string& key, const std::string& pad);

// --- sprites ---
std::shared_ptr<hr::Texture> Blank(int w, int h);
// Blends `c` over one RGBA8 pixel with `cover` (0 to 1) of it covered, straight alpha.
void BlendOver(uint8_t* px, hr::Color c, float cover);
// Paints where a signed distance (pixels, negative inside, measured at each pixel centre) is
// negative, with a one-pixel soft edge, in a colour per pixel. Templates, so the per-pixel
// calls inline: sprites are painted while a scene loads.
template <class Shade, class Dist>
void PaintShaded(hr::Texture& t, Shade&& shade, Dist&& d) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const hr::Vector2 at{x + 0.5f, y + 0.5f};
      float cover = 0.5f - d(at);
      if (cover <= 0.f) continue;
      BlendOver(&t.pixels[static_cast<size_t>((y * t.width + x) * 4)], shade(at), cover < 1.f ? cover : 1.f);
    }
  ++t.version;
}
template <class Dist>
void Paint(hr::Texture& t, hr::Color c, Dist&& d) {
  PaintShaded(
      t, [c](hr::Vector2) { return c; }, d);
}

float CircleDistance(hr::Vector2 p, hr::Vector2 centre, float radius);
float SegmentDistance(hr::Vector2 p, hr::Vector2 a, hr::Vector2 b, float halfWidth);
// A convex polygon, its corners in either turning order (edge distances: exact near the edges).
float PolygonDistance(hr::Vector2 p, const hr::Vector2* pts, int n);
float BoxDistance(hr::Vector2 p, hr::Vector2 centre, hr::Vector2 half, float radius);

// The images below are painted once per engine and shared by everyone who asks with the same
// values (UiImages): treat them as read-only, and paint on a Blank for an image of your own.
// A soft disc, or a ring when `inner` (a fraction of the radius) is above 0.
std::shared_ptr<hr::Texture> Disc(int size, float inner, hr::Color c);
// A rank medal: a face disc with a light rim, so a white number on it reads in every colour.
std::shared_ptr<hr::Texture> Medal(int size, hr::Color face);
// A rounded rectangle shading from `top` to `bottom`, with a darker lip along its foot.
std::shared_ptr<hr::Texture> RoundedBox(int w, int h, float radius, hr::Color top, hr::Color bottom);
// The money icon: a gold coin with a rim and a star.
std::shared_ptr<hr::Texture> CoinIcon(int size);

}  // namespace UiKit
