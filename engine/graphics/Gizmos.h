#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hr {

class Engine;

// One line of the editor's drawing.
struct GizmoLine {
  Vector3 from, to;
  Color color;
};

// The editor's scene drawing: lines that behaviours draw from OnDrawGizmos, gathered once a
// frame by the editor and drawn over the scene. Nothing in a race draws or gathers them.
class Gizmos {
 public:
  // Colour of the lines drawn from now on; each gathering starts from white.
  static Color color;
  static void DrawLine(Vector3 from, Vector3 to);

  // Calls OnDrawGizmos of every enabled behaviour on an active object of `engine`, in the
  // order the objects were made, and returns the lines they drew.
  static std::vector<GizmoLine> Collect(Engine& engine);
};

}  // namespace hr
