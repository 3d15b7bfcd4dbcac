/*
 * Turns a sprite or a plain colour into at most one quad. appendQuads starts from the full rect
 * and the sprite's texture coordinates, shrinks the box to the sprite's aspect, then crops box and
 * coordinates by the fill fraction. That order means the fill is a share of the shrunk box, not of
 * the whole rect.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace hr {

Vector2 Image::nativeSize() const {
  if (!sprite) return {};
  if (spriteRect) return {spriteRect->width, spriteRect->height};
  return {static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  // With the anchors collapsed their span is zero, so sizeDelta alone becomes the size, whatever
  // the parent measures.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(nativeSize());
}

void Image::appendQuads(std::vector<UiQuad>& out, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = drawColor(alpha);
  if (c.a <= 0.f) return;
  Rect r = rt->rect();
  Vector2 mn{r.xMin(), r.yMin()}, mx{r.xMax(), r.yMax()};
  Vector2 uv0{0, 0}, uv1{1, 1};
  if (sprite && spriteRect && sprite->width > 0 && sprite->height > 0) {
    float w = static_cast<float>(sprite->width), h = static_cast<float>(sprite->height);
    uv0 = {spriteRect->xMin() / w, spriteRect->yMin() / h};
    uv1 = {spriteRect->xMax() / w, spriteRect->yMax() / h};
  }

  Vector2 ns = nativeSize();
  if (preserveAspect && ns.x > 0 && ns.y > 0 && r.width > 0 && r.height > 0) {
    // Shrink one side to the sprite's aspect; the pivot stays where it is.
    Vector2 pivot = rt->pivot();
    float spriteRatio = ns.x / ns.y, rectRatio = r.width / r.height;
    // A 200x100 rect with a 50x50 sprite compares 2 > 1, so w = 100; with pivot 0.5, x runs from
    // -50 to 50 instead of -100 to 100.
    if (rectRatio > spriteRatio) {
      float w = r.height * spriteRatio;
      mn.x += (r.width - w) * pivot.x;
      mx.x = mn.x + w;
    } else {
      float h = r.width / spriteRatio;
      mn.y += (r.height - h) * pivot.y;
      mx.y = mn.y + h;
    }
  }

  if (type == Type::Filled) {
    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal) {
      float w = (mx.x - mn.x) * f, du = (uv1.x - uv0.x) * f;
      // Right and Top are both 1 in a plain int, so the same value serves either method; other
      // values fill from the left or bottom. A fill of 0.25 from the left on x -50..50 ends at
      // -25, with uv 0..0.25.
      if (fillOrigin == Right) {
        mn.x = mx.x - w;
        uv0.x = uv1.x - du;
      } else {
        mx.x = mn.x + w;
        uv1.x = uv0.x + du;
      }
    } else {
      float h = (mx.y - mn.y) * f, dv = (uv1.y - uv0.y) * f;
      if (fillOrigin == Top) {
        mn.y = mx.y - h;
        uv0.y = uv1.y - dv;
      } else {
        mx.y = mn.y + h;
        uv1.y = uv0.y + dv;
      }
    }
  }

  UiQuad q = makeQuad(mn, mx, uv0, uv1, c);
  q.texture = sprite;
  out.push_back(std::move(q));
}

void Image::visit(FieldVisitor& v) {
  Graphic::visit(v);
  v("sprite", sprite);
  v("spriteRect", spriteRect);
  v("type", type);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
  v("preserveAspect", preserveAspect);
}

}  // namespace hr
