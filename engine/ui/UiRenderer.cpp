/*
 * Builds the frame's quad list by walking the canvases and asking each graphic for its quads. An
 * enabled outline adds tinted copies before the graphic's own quads, which puts them behind it.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/detail/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"

namespace hr {

void CollectUi(Engine& engine, UiDrawList& out) {
  out.clear();
  std::vector<UiQuad> own;
  WalkCanvases(engine, [&](const GraphicVisit& v) {
    own.clear();
    v.graphic->appendQuads(own, v.alpha);
    if (own.empty()) return;
    if (auto* o = v.graphic->GetComponent<Outline>(); o && o->enabled()) {
      // Four shifted copies behind the graphic; the offset is in canvas units.
      Transform* t = v.graphic->transform();
      const Vector2 d = o->effectDistance;
      const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
      for (const Vector2& off : offsets) {
        // Transformed as a vector, so scale and rotation apply but position doesn't: at scale 2,
        // an offset of (1, -1) moves the corners by (2, -2).
        Vector3 s = t->TransformVector({off.x, off.y, 0});
        for (const UiQuad& q : own) {
          UiQuad c = q;
          for (Vector2& p : c.corners) p += Vector2{s.x, s.y};
          c.color = o->effectColor;
          c.color.a *= o->useGraphicAlpha ? q.color.a : v.alpha;
          if (c.color.a > 0.f) out.quads.push_back(std::move(c));
        }
      }
    }
    for (UiQuad& q : own) out.quads.push_back(std::move(q));
  });
}

}  // namespace hr
