#include "game/slider/PlayerCtl.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/math/Mathf.h"
#include "game/slider/CameraCtl2.h"
#include "game/track/WaypointScript.h"

using hr::Quaternion;
using hr::Transform;
using hr::Vector3;

namespace {

constexpr float kProbeLength = 500.f;
constexpr float kSideSpeed = 15.f;

// The rotation along F flattened on N (N × (F × N)) with up N. False, and nothing to turn
// to, when F lies along N: the flattening is zero and gives no direction.
bool alongSurface(Vector3 f, Vector3 n, Quaternion& out) {
  const Vector3 flat = Vector3::Cross(n, Vector3::Cross(f, n));
  if (flat.sqrMagnitude() < 1e-10f || n.sqrMagnitude() < 1e-10f) return false;
  out = Quaternion::LookRotation(flat, n);
  return true;
}

// A waypoint is behind once the direction to it turns against its right axis (the travel).
bool behind(const Transform& w, Vector3 from) {
  return Vector3::Dot((w.position() - from).normalized(), w.right()) < 0.f;
}

}  // namespace

void PlayerCtl::Start() {
  if (cameraCtl) cameraCtl->SetIdle();
}

void PlayerCtl::Update() {
  const float dt = hr::Time::deltaTime();
  Transform* root = transform();
  const auto& points = WaypointScript::S()->points;
  const int last = static_cast<int>(points.size()) - 1;
  if (last >= 0) {
    curWayIndex = hr::Mathf::Clamp(curWayIndex, 0, last);
    // One waypoint a frame at most, and never past the last one: the list has no more.
    if (points[curWayIndex] && behind(*points[curWayIndex], root->position()) && curWayIndex < last)
      curWayIndex += 1;
    if (const Transform* w = points[curWayIndex]) {
      const Vector3 up = w->forward();
      Quaternion upright;
      if (alongSurface(root->forward(), up, upright))
        root->set_rotation(Quaternion::Lerp(root->rotation(), upright, 5.f * dt));
      root->set_rotation(
          Quaternion::Lerp(root->rotation(), Quaternion::LookRotation(w->right(), up), forwarRotateSpeed * dt));
    }
  }
  moveBody(dt);
  speed = hr::Mathf::Clamp(speed + 15.f * dt, 0.f, maxSpeed);
  root->set_position(root->position() + root->forward() * dt * speed);
  if (!body) return;
  // The finger's push, in the root's frame. It goes outward only while the probe holds the
  // body on a surface: past the top of a board, or in the air, an outward push would carry
  // the body off the track with nothing to bring it back.
  Vector3 local = body->localPosition();
  const float push = inputDir * kSideSpeed * dt;
  if (probeHit_ || push * local.x <= 0.f) {
    local.x += push;
    body->set_localPosition(local);
  }
}

void PlayerCtl::moveBody(float dt) {
  probeHit_ = false;
  if (!body) return;
  Quaternion turned;
  if (inAir) {
    // Back down to the root's height, uprighting to its up; only the height changes.
    Vector3 p = body->position();
    p.y = hr::Mathf::Lerp(p.y, transform()->position().y, 10.f * dt);
    body->set_position(p);
    const Vector3 up = transform()->up();
    if (alongSurface(body->forward(), up, turned)) body->set_rotation(Quaternion::Lerp(body->rotation(), turned, 5.f * dt));
    return;
  }
  if (!rayPoint) return;
  hr::RaycastHit hit;
  if (!hr::Physics::Raycast(rayPoint->position(), -rayPoint->up(), hit, kProbeLength, hr::LayerMask::GetMask("Road")))
    return;  // no surface below: the body stays where it is this frame
  probeHit_ = true;
  body->set_position(Vector3::Lerp(body->position(), hit.point, 50.f * dt));
  // A fixed share each frame, not scaled by the frame's length.
  if (alongSurface(body->forward(), hit.normal, turned)) body->set_rotation(Quaternion::Lerp(body->rotation(), turned, 0.1f));
}

void PlayerCtl::LateUpdate() {
  if (cameraCtl) cameraCtl->fsm.Update();
}

void PlayerCtl::TriggerEnter(hr::Collider& other) {
  if (other.CompareTag("Slider")) {
    hr::Debug::LogError("进入侧板");
    inRoad = false;
    inSlider = true;
    inAir = false;
    inSuidao = false;
    if (cameraCtl) cameraCtl->fsm.SetNextState("SliderR", false, false);
  }
  if (other.CompareTag("Road")) {
    inRoad = true;
    inSlider = false;
    inAir = false;
    inSuidao = false;
    if (cameraCtl) cameraCtl->fsm.SetNextState("Idle", false, false);
  }
  if (other.CompareTag("Suidao")) {
    hr::Debug::LogError("进入隧道");
    inRoad = false;
    inSlider = false;
    inAir = false;
    inSuidao = true;
    if (cameraCtl) cameraCtl->fsm.SetNextState("SliderR", false, false);
  }
}

void PlayerCtl::TriggerExit(hr::Collider& other) {
  if (other.CompareTag("Slider")) {
    hr::Debug::LogError("离开侧板");
    if (!inRoad) {
      inSlider = false;
      inAir = true;
    }
  }
  if (other.CompareTag("Suidao")) {
    hr::Debug::LogError("离开隧道");
    if (!inRoad) {
      inAir = true;
      inSuidao = false;
    }
  }
}

void PlayerCtl::SetDir(hr::Vector2 dir) { inputDir = dir.x; }

void PlayerCtl::SetSpeedType(SpeedType type) { (void)type; }

bool PlayerCtl::OnMessage(const std::string& method, const std::any& value) {
  if (method == "SetDir") {
    if (auto* d = std::any_cast<hr::Vector2>(&value)) SetDir(*d);
    return true;
  }
  if (method == "SetSpeedType") {
    if (auto* t = std::any_cast<SpeedType>(&value)) SetSpeedType(*t);
    return true;
  }
  return false;
}

bool PlayerCtl::PassedLastWaypoint() const {
  const auto& points = WaypointScript::S()->points;
  if (points.empty()) return false;
  const Transform* w = points.back();
  return curWayIndex == static_cast<int>(points.size()) - 1 && w && behind(*w, transform()->position());
}

void PlayerCtl::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("cameraCtl", cameraCtl);
  v("body", body);
  v("rayPoint", rayPoint);
  v("inputDir", inputDir);
  v("maxSpeed", maxSpeed);
  v("speed", speed);
  v("forwarRotateSpeed", forwarRotateSpeed);
  v("curWayIndex", curWayIndex);
  v("inRoad", inRoad);
  v("inSlider", inSlider);
  v("inAir", inAir);
  v("inSuidao", inSuidao);
  v("sliderSide", sliderSide);
}
