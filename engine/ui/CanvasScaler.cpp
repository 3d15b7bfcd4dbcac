/*
 * Works out how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen's size against a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace hr {

float CanvasScaler::factorFor(int screenWidth, int screenHeight) const {
  float f = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.f;
    float wr = static_cast<float>(screenWidth) / referenceResolution.x;
    float hr = static_cast<float>(screenHeight) / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
        // Blending logarithms makes doubling and halving cancel out. For ratios 2 and 1 at match
        // 0.5 the result is about 1.41.
        f = std::exp2(std::log2(wr) * (1.f - m) + std::log2(hr) * m);
        break;
      }
      case ScreenMatchMode::Expand:
        // For ratios 2 and 1 this gives 1, so the canvas is never smaller than the reference on
        // either axis; Shrink gives 2, so it is never larger.
        f = std::min(wr, hr);
        break;
      case ScreenMatchMode::Shrink:
        f = std::max(wr, hr);
        break;
    }
  }
  // A zero or negative factor would collapse the canvas; fall back to pixels.
  return f > 0.f && std::isfinite(f) ? f : 1.f;
}

void CanvasScaler::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("uiScaleMode", uiScaleMode);
  v("referenceResolution", referenceResolution);
  v("screenMatchMode", screenMatchMode);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("scaleFactor", scaleFactor);
}

}  // namespace hr
