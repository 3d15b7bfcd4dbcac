/*
 * Base plumbing for things drawn on a canvas: a derived class takes its colour from drawColor and
 * builds quads with makeQuad, which carries rect-local corners to screen pixels through toScreen.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace hr {

void Graphic::Awake() {
  if (!RectTransform::of(transform())) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return RectTransform::of(transform()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Vector2 Graphic::toScreen(Vector2 local) const {
  Vector3 p = transform()->TransformPoint({local.x, local.y, 0.f});
  return {p.x, p.y};
}

UiQuad Graphic::makeQuad(Vector2 mn, Vector2 mx, Vector2 uv0, Vector2 uv1, Color c) const {
  UiQuad q;
  // Corners run bottom-left, top-left, top-right, bottom-right, the order of
  // RectTransform::GetWorldCorners. Each one is mapped on its own, so a rotated rect gives a
  // rotated quad.
  q.corners[0] = toScreen({mn.x, mn.y});
  q.corners[1] = toScreen({mn.x, mx.y});
  q.corners[2] = toScreen({mx.x, mx.y});
  q.corners[3] = toScreen({mx.x, mn.y});
  q.uv0 = uv0;
  q.uv1 = uv1;
  q.color = c;
  return q;
}

Color Graphic::drawColor(float alpha) const {
  Color c = color * tint_;
  c.a *= alpha;
  return c;
}

void Graphic::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace hr
