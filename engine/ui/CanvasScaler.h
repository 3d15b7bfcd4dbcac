#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace hr {

// Sets the scale factor of the canvas on the same object.
//
// ScaleWithScreenSize with MatchWidthOrHeight (the default): the factor blends the width
// ratio and the height ratio to the reference resolution in log space,
//   factor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so with match 0.5 a 540x960 screen (both ratios 0.75) gives 0.75, and 1280x720 against
// the 720x1280 reference (ratios 1.78 and 0.56) gives 1. Expand uses the smaller ratio,
// Shrink the larger. ConstantPixelSize uses scaleFactor as it is.
class CanvasScaler final : public Behaviour {
  HR_COMPONENT(CanvasScaler)

 public:
  bool executeInEditMode() const override { return true; }
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{720.f, 1280.f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 = width only, 1 = height only
  float scaleFactor = 1.f;          // ConstantPixelSize

  // The factor for a screen of this size.
  float factorFor(int screenWidth, int screenHeight) const;

  void visit(FieldVisitor& v) override;
};

}  // namespace hr
