#pragma once
#include "engine/math/Vector3.h"
#include "game/camera/ScreenEffect.h"

// Radial blur around `center` whose strength the racer sets from its speed.
class Blur : public ScreenEffect {
  HR_COMPONENT(Blur)
 public:
  float blurScale = 0.01f;
  hr::Vector2 center{0.5f, 0.5f};  // normalised image coordinates, origin bottom-left

  void OnRenderImage(hr::ImageStep& step) override;
  void visit(hr::FieldVisitor& v) override;
};
