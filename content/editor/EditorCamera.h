#pragma once
#include "engine/graphics/Camera.h"
#include "engine/math/Vector3.h"

// The editor's free camera: it looks at a pivot from `distance` away, turned by `yaw` and
// `pitch` (degrees). Orbit with the right mouse button, pan with the middle one (or shift
// and the right one), zoom with the wheel; W A S D move the pivot over the ground, Q and E
// down and up, faster with shift.
class EditorCamera {
 public:
  hr::Vector3 pivot;
  float yaw = 0.f, pitch = 35.f, distance = 120.f;

  // Reads this frame's mouse and keys (the view's part of the screen only: `inView`).
  void update(float dt, bool inView, bool keysFree);
  // Puts `camera` where the state says.
  void apply(hr::Camera& camera) const;
  // Looks at `point` from a distance that shows about `size` units around it.
  void flyTo(hr::Vector3 point, float size = 40.f);
  hr::Vector3 eye() const;

 private:
  hr::Vector2 lastMouse_;
  bool orbiting_ = false, panning_ = false;
};
