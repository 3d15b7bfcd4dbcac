#pragma once
#include "engine/math/Vector3.h"

namespace hr {

class Camera;
class RectTransform;

// Screen points against rect transforms.
//
// Rectangles under a screen-space overlay canvas live in screen pixels, so the camera is not
// used for them (pass null); for any other rect transform a camera casts the ray through
// the screen point (without one, the ray runs straight along +Z from the pixel).
class RectTransformUtility {
 public:
  // The screen point projected onto the rect's plane, in the rect's local space (the space of
  // rect(), origin at the pivot). False when the rect is null or its plane faces away edge-on.
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Vector2& localPoint) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, localPoint);
  }
  static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  // Whether the screen point falls inside the rect (edges included).
  static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, const Camera* cam = nullptr);
};

}  // namespace hr
