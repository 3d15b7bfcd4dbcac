/*
 * Turns mouse and key input into a pivot, two angles and a distance, and derives the eye point and
 * the camera's pose from those four values. update changes them, flyTo sets the pivot and distance
 * outright, and apply copies the result to a camera, so a change shows only once apply has run
 * after it.
 */
#include "content/editor/EditorCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

using hr::Vector3;

hr::Vector3 EditorCamera::eye() const {
  return pivot + hr::Quaternion::Euler(pitch, yaw, 0) * Vector3::back() * distance;
}

void EditorCamera::apply(hr::Camera& camera) const {
  camera.transform()->SetPositionAndRotation(eye(), hr::Quaternion::Euler(pitch, yaw, 0));
  // Near enough for a marker at arm's length, far enough for a whole mountain.
  camera.nearClipPlane = std::max(0.3f, distance * 0.01f);
  camera.farClipPlane = std::max(3000.f, distance * 6.f);
}

void EditorCamera::flyTo(Vector3 point, float size) {
  pivot = point;
  distance = std::clamp(size * 1.6f, 8.f, 4000.f);
}

void EditorCamera::update(float dt, bool inView, bool keysFree) {
  const hr::Vector3 m3 = hr::Input::mousePosition();
  const hr::Vector2 mouse{m3.x, m3.y};
  // Taken on every call, in view or not, so a drag's first step leaves out the way the mouse came.
  const hr::Vector2 delta = mouse - lastMouse_;
  lastMouse_ = mouse;
  const bool shift = hr::Input::GetKey("shift");
  if (hr::Input::GetMouseButtonDown(1) && inView) (shift ? panning_ : orbiting_) = true;
  if (hr::Input::GetMouseButtonDown(2) && inView) panning_ = true;
  // Only the press has to be in view; a drag goes on outside it until release. Letting go of the
  // right button ends a shift pan but spares one held by the middle button.
  if (!hr::Input::GetMouseButton(1)) orbiting_ = false, panning_ = panning_ && hr::Input::GetMouseButton(2);
  if (!hr::Input::GetMouseButton(2) && !hr::Input::GetMouseButton(1)) panning_ = false;
  if (orbiting_) {
    yaw += delta.x * 0.3f;
    pitch = std::clamp(pitch - delta.y * 0.3f, -10.f, 89.f);
  }
  const hr::Quaternion look = hr::Quaternion::Euler(pitch, yaw, 0);
  const Vector3 right = look * Vector3::right();
  const Vector3 up = look * Vector3::up();
  // Scaled by the distance, so a drag feels alike near and far: from 120 away, one pixel is 0.192
  // units.
  if (panning_) pivot -= (right * delta.x + up * delta.y) * (distance * 0.0016f);
  if (inView && hr::Input::mouseScrollDelta() != 0.f)
    distance = std::clamp(distance * std::pow(0.88f, hr::Input::mouseScrollDelta()), 4.f, 4000.f);
  if (!keysFree) return;
  // Over the ground: W and S along the view's heading, A and D across it.
  const Vector3 ahead = hr::Quaternion::Euler(0, yaw, 0) * Vector3::forward();
  const Vector3 side = hr::Quaternion::Euler(0, yaw, 0) * Vector3::right();
  Vector3 move;
  if (hr::Input::GetKey("w")) move += ahead;
  if (hr::Input::GetKey("s")) move -= ahead;
  if (hr::Input::GetKey("d")) move += side;
  if (hr::Input::GetKey("a")) move -= side;
  if (hr::Input::GetKey("e")) move += Vector3::up();
  if (hr::Input::GetKey("q")) move -= Vector3::up();
  const float speed = std::max(20.f, distance * 0.8f) * (shift ? 3.f : 1.f);
  pivot += move * (speed * dt);
}
