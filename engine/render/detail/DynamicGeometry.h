#pragma once
#include <cstdint>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"

namespace hr {

class Camera;
class ParticleSystem;
class TextMesh;
class LineRenderer;
class SpriteRenderer;

enum class BlendMode { Alpha, Additive };

// Vertices built on the CPU each frame for the see-through things (sprites, particles,
// labels, lines, blob shadows, the UI). Each item is one object, sorted as a whole; drawing
// merges neighbours that share a texture and blend into one call.
class DynamicGeometry {
 public:
  struct Vertex {
    float pos[3];
    float uv[2];
    uint8_t color[4];
  };
  struct Item {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    float distance = 0.f;  // from the camera, for back-to-front order
    size_t first = 0, count = 0;
  };
  // What the camera looks like, for facing quads.
  struct View {
    Vector3 position, right, up, forward;
    float pixelsPerUnitAtOne = 1.f;  // screen pixels per world unit at distance 1
    float screenHeight = 1.f;        // in pixels
  };

  void clear() {
    vertices.clear();
    items.clear();
  }
  void begin(const Texture* texture, BlendMode blend, float distance);
  // Corners bottom-left, top-left, top-right, bottom-right with uvs from uv0 (bottom-left)
  // to uv1 (top-right).
  void quad(const Vector3 (&c)[4], Vector2 uv0, Vector2 uv1, Color color);
  // Reorders items far to near and rewrites `vertices` in that order.
  void sortBackToFront();
  bool empty() const { return items.empty(); }

  // --- builders; each adds one item (or none when there is nothing to draw) ---
  void addSprite(const SpriteRenderer& s, const View& view);
  void addParticles(const ParticleSystem& ps, const View& view, const Texture* fallback);
  void addLine(const LineRenderer& line, const View& view);
  // False when the default font is missing (nothing added).
  bool addText(const TextMesh& text, const View& view);

  std::vector<Vertex> vertices;
  std::vector<Item> items;
};

}  // namespace hr
