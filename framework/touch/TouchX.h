#pragma once
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "framework/touch/TouchStateX.h"

namespace Korvane::Game {

// Pointer queries for the current frame that treat the first touch and the primary mouse
// button alike, so the same game code runs on a phone and on a desktop.
class TouchX {
 public:
  TouchX() = delete;

  // The first touch's position while there is a touch, else the mouse's; z = 0.
  static hr::Vector3 curTouchPosition();
  static bool GetTouchStay();
  // Nothing when no pointer went down this frame. The target is the frontmost UI element
  // under the pointer (unless ignoreUI) or else the scene object hit by a ray from the main
  // camera (1000 units, every layer but "UI", triggers included).
  static std::optional<TouchStateX> GetTouchBegan(bool ignoreUI);
  static bool GetTouchEnd();
  // Logs each element found (two warnings per element), so keep it to real presses.
  static bool IsPointerOverUIObject(hr::Vector2 screenPosition);

  static constexpr float RAY_DISTANCE = 1000.f;

 private:
  static std::vector<hr::GameObject*> GetObjectOverUI(hr::Vector2 screenPosition);
};

}  // namespace Korvane::Game
