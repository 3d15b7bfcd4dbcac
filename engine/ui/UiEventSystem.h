#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace hr {

class Engine;
class GameObject;
class Graphic;

// Hit tests of the interface. (Not named EventSystem: the game framework has its own.)
//
// An element is hit when its graphic is active and enabled, is a raycastTarget, lies on an
// active, enabled canvas, every canvas group above it blocks raycasts, and the point lies in
// its rectangle. Results come frontmost first: root canvases of higher sortingOrder first,
// and within a canvas the reverse of drawing order (later siblings and children are in front).
class UiEventSystem {
 public:
  // Elements (the graphics' objects) under a screen point, on the current engine.
  static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
  static std::vector<GameObject*> RaycastAll(Engine& engine, Vector2 screenPoint);
  // The graphics hit, frontmost first.
  static std::vector<Graphic*> RaycastGraphics(Engine& engine, Vector2 screenPoint);
  static bool IsPointerOverUi(Vector2 screenPoint);
};

}  // namespace hr
