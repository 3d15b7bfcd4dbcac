/*
 * Maps points between the world, the viewport (0 to 1 across the view) and screen pixels, for
 * perspective and orthographic views. Screen functions scale to or from the viewport ones, which
 * carry the depth in z. Matrices are worked out on every call from the fields, the transform and
 * the screen size, so a change to one of these needs no refresh.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Engine.h"
#include "engine/graphics/RenderScene.h"

namespace hr {

Camera* Camera::main() {
  Engine* engine = Engine::currentOrNull();
  auto* scene = engine ? engine->module<RenderScene>() : nullptr;
  // Null when there is no current engine, no RenderScene module in it or no main camera, so
  // callers must check.
  return scene ? scene->mainCamera() : nullptr;
}

int Camera::pixelWidth() const { return gameObject()->engine().screenWidth(); }
int Camera::pixelHeight() const { return gameObject()->engine().screenHeight(); }

float Camera::aspect() const {
  int h = pixelHeight();
  // A screen of no height counts as square, which avoids dividing by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthographicSize is half the view's height: size 5 at aspect 2 shows an area 20 wide and 10
    // high.
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(p);
  Vector3 ndc = projectionMatrix().MultiplyPoint(v);
  // Moves -1..1 to 0..1, so the centre, 0, becomes 0.5. z comes from the camera-space point, not
  // the projected one, so ViewportToWorldPoint can take it back as a distance.
  return {(ndc.x + 1.f) * 0.5f, (ndc.y + 1.f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
  Vector3 vp = WorldToViewportPoint(p);
  return {vp.x * static_cast<float>(pixelWidth()), vp.y * static_cast<float>(pixelHeight()), vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
  // p.z is the distance in front of the camera.
  float nx = p.x * 2.f - 1.f, ny = p.y * 2.f - 1.f;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
  } else {
    // Half the view's height at distance 1. A field of view of 90 degrees gives 1, so at distance
    // 10 the top edge is 10 units above the centre; at distance 0 every point falls on the camera.
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    local = {nx * t * aspect() * p.z, ny * t * p.z, p.z};
  }
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  return ViewportToWorldPoint(
      {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z});
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
  // The z passed in is ignored; the near plane sets the depth. Orthographic rays start there and
  // run parallel, while perspective ones start at the camera and pass through this point, which
  // needs a near distance other than 0 to give a direction.
  Vector3 a = ScreenToWorldPoint({p.x, p.y, nearClipPlane});
  if (orthographic) return Ray(a, transform()->forward());
  return Ray(transform()->position(), a - transform()->position());
}

void Camera::visit(FieldVisitor& v) {
  // Nothing derived from these fields is kept here, so unlike Transform's visit there is nothing
  // to mark stale.
  v("fieldOfView", fieldOfView);
  v("orthographic", orthographic);
  v("orthographicSize", orthographicSize);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("depth", depth);
  v("backgroundColor", backgroundColor);
  v("clearSkybox", clearSkybox);
}

void RenderSettings::visit(FieldVisitor& v) {
  v("ambient", ambient);
  v("fog", fog);
  v("fogColor", fogColor);
  v("fogStart", fogStart);
  v("fogEnd", fogEnd);
  v("skyTop", skyTop);
  v("skyHorizon", skyHorizon);
}

}  // namespace hr
