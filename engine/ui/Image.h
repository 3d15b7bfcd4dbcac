#pragma once
#include <memory>
#include <optional>

#include "engine/graphics/Material.h"
#include "engine/math/Bounds.h"
#include "engine/ui/Graphic.h"

namespace hr {

// A sprite (a texture, or a pixel rectangle of one) or a plain colour filling the rect.
//
// Filled with fillMethod Horizontal keeps the fillAmount fraction of the width from the
// fillOrigin side (Vertical: of the height), cropping the quad and its texture coordinates
// alike, so a bar shows part of its sprite rather than a squeezed whole.
class Image : public Graphic {
  HR_COMPONENT(Image)

 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };

  std::shared_ptr<Texture> sprite;  // null: plain colour
  std::optional<Rect> spriteRect;   // pixels inside `sprite`; none: the whole texture
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = Left;
  float fillAmount = 1.f;       // clamped to [0, 1] when drawn
  bool preserveAspect = false;  // fit the sprite's aspect inside the rect, centred

  // The sprite's pixel size ((0, 0) without a sprite).
  Vector2 nativeSize() const;
  // Anchors collapse to anchorMin and the size becomes the sprite's pixel size.
  void SetNativeSize();

  void appendQuads(std::vector<UiQuad>& out, float alpha) override;
  void visit(FieldVisitor& v) override;
};

}  // namespace hr
