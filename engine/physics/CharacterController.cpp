#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SlidePlanes.h"

namespace hr {
namespace {

constexpr int kMaxSlides = 5;
// Distance kept from surfaces so the next sweep never starts in contact.
constexpr float kContactGap = 0.005f;

}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

btCollisionShape* CharacterController::buildShape(Vector3 lossyScale) const {
  Vector3 s = absVec(lossyScale);
  float r = std::max(0.001f, std::fabs(radius_) * std::max(s.x, s.z));
  float h = std::fabs(height_) * s.y;
  return new btCapsuleShape(r, std::max(0.f, h - 2.f * r));
}

CollisionFlags CharacterController::Move(Vector3 motion) {
  PhysicsWorld* w = world_;
  if (!w || !isActiveAndEnabled() || !shape_) return CollisionFlags::None;
  Transform* t = transform();
  Vector3 start = t->position();
  // Sweeps work on the capsule's centre; the transform follows by the same amount.
  Vector3 offset = t->rotation() * Vector3::Scale(scale_, center_);
  Vector3 pos = start + offset;
  float minWalkY = std::cos(std::clamp(slopeLimit_, 0.f, 90.f) * Mathf::Deg2Rad);
  float step = std::max(0.f, stepOffset_);

  CollisionFlags flags = CollisionFlags::None;
  bool grounded = isGrounded();
  Vector3 remaining = motion;
  const Vector3 original = motion;
  SlidePlanes planes;

  // Moves along `delta` up to the first solid hit; returns whether something was hit.
  auto sweep = [&](Vector3& p, Vector3 delta, PhysicsWorld::SweepHit& hit) {
    float len = delta.magnitude();
    if (len < 1e-7f) return false;
    if (!w->sweepController(this, p, delta, hit)) {
      p += delta;
      return false;
    }
    Vector3 dir = delta / len;
    float approach = std::max(-Vector3::Dot(dir, hit.normal), 0.05f);
    float travel = std::max(0.f, hit.fraction * len - kContactGap / approach);
    p += dir * travel;
    return true;
  };
  // The capsule's axis is vertical, so the normal alone tells which part touched: any
  // upward component means the lower cap, a downward one the upper cap.
  auto classify = [](const PhysicsWorld::SweepHit& hit) {
    if (hit.normal.y > 1e-3f) return CollisionFlags::Below;
    if (hit.normal.y < -1e-3f) return CollisionFlags::Above;
    return CollisionFlags::Sides;
  };

  for (int iter = 0; iter < kMaxSlides && remaining.sqrMagnitude() > 1e-12f; ++iter) {
    PhysicsWorld::SweepHit hit;
    Vector3 before = pos;
    if (!sweep(pos, remaining, hit)) break;
    CollisionFlags kind = classify(hit);
    flags |= kind;
    bool walkable = hit.normal.y >= minWalkY;
    Vector3 left = remaining - (pos - before);

    // A low ledge in the way while on the ground: lift, go over, put down on it.
    if (kind != CollisionFlags::Above && !walkable && grounded && step > 0.f) {
      Vector3 side(left.x, 0.f, left.z);
      if (side.sqrMagnitude() > 1e-10f) {
        Vector3 p = pos;
        PhysicsWorld::SweepHit h;
        sweep(p, Vector3(0.f, step, 0.f), h);
        float lifted = p.y - pos.y;
        Vector3 q = p;
        sweep(q, side, h);
        if ((q - p).sqrMagnitude() > 1e-8f && sweep(q, Vector3(0.f, -(lifted + step), 0.f), h) &&
            h.normal.y >= minWalkY) {
          pos = q;
          flags |= CollisionFlags::Below;
          break;
        }
      }
    }

    // The plane this hit puts in the way. A face too steep to climb acts as an upright
    // wall when sliding along it would lift the capsule.
    Vector3 n = hit.normal;
    if (!walkable && n.y > 0.f && left.y <= 0.f) {
      Vector3 flat(n.x, 0.f, n.z);
      if (flat.sqrMagnitude() > 1e-8f && (left - n * Vector3::Dot(left, n)).y > 0.f) n = flat.normalized();
    }
    planes.add(n);
    remaining = planes.slide(left);
    // Never turn back against the asked motion: that is how corners jitter.
    if (Vector3::Dot(remaining, original) <= 0.f) break;
  }

  t->set_position(pos - offset);
  w->controllerMoved(this);
  float dt = Engine::current().time().deltaTime;
  velocity_ = dt > 0.f ? (pos - offset - start) / dt : Vector3::zero();
  collisionFlags_ = flags;
  return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  if (!world_ || !isActiveAndEnabled()) return false;
  float dt = Engine::current().time().deltaTime;
  fallSpeed_ = isGrounded() ? 0.f : fallSpeed_;
  fallSpeed_ += world_->gravity().y * dt;
  Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (isGrounded()) fallSpeed_ = 0.f;
  return isGrounded();
}

}  // namespace hr
