#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiDrawList.h"

namespace hr {

class Canvas;
class RectTransform;

// Something drawn on a canvas in its RectTransform's rectangle: an image or a text.
// Adding one to an object with a plain Transform gives it a RectTransform at Awake.
class Graphic : public Behaviour {
 public:
  bool executeInEditMode() const override { return true; }
  Color color = Color::white();
  // Whether hit tests (UiEventSystem::RaycastAll) see this graphic.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Nearest enabled canvas on this object or above; null when not on a canvas.
  Canvas* canvas() const;

  // Extra tint from a button's transition; multiplies color when drawn.
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }

  // Appends this graphic's quads in screen pixels, colour multiplied by `alpha` (canvas groups).
  virtual void appendQuads(std::vector<UiQuad>& out, float alpha) = 0;

  void Awake() override;
  void visit(FieldVisitor& v) override;

 protected:
  // Maps a point in the rect's local space to screen pixels.
  Vector2 toScreen(Vector2 local) const;
  // A quad over the local rectangle [mn, mx] with texture coordinates [uv0, uv1].
  UiQuad makeQuad(Vector2 mn, Vector2 mx, Vector2 uv0, Vector2 uv1, Color c) const;
  Color drawColor(float alpha) const;

 private:
  Color tint_ = Color::white();
};

}  // namespace hr
