#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace hr {

// A polyline drawn as a flat ribbon that turns to face the camera (editor drawing: waypoint
// links, guides). Width and colour run from the first point to the last.
class LineRenderer : public Behaviour {
  HR_COMPONENT(LineRenderer)
 public:
  bool executeInEditMode() const override { return true; }
  std::vector<Vector3> positions;
  bool useWorldSpace = true;  // false: positions are in this transform's space
  bool loop = false;          // join the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPosition(int index, Vector3 p);
  void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
  Vector3 GetPosition(int index) const;
  // World-space points, in order (the first repeated at the end when looping).
  std::vector<Vector3> worldPoints() const;
  // Width and colour at `t` in [0, 1] along the line.
  float widthAt(float t) const;
  Color colorAt(float t) const;
  Bounds bounds() const;

  void visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;
  int sceneSlot_ = -1;
};

}  // namespace hr
