#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace hr {
namespace {

constexpr int kMaxSlides = 5;
// Distance kept from surfaces so the next sweep never starts in contact.
constexpr float kContactGap = 0.005f;

// The planes one Move has run into, and the motion that stays clear of all of them: along
// one plane where that goes into none of the others, else along the crease of two (a wall
// and the ground pressing at once), else none. Sliding along one plane at a time would
// zig-zag between a wall and the ground and lose the whole move to the gaps it keeps.
class SlidePlanes {
 public:
  void add(Vector3 n) {
    // The same surface again (or a facet of it at almost the same angle) replaces itself.
    for (int i = 0; i < count_; ++i)
      if (Vector3::Dot(planes_[i], n) > 0.9999f) {
        planes_[i] = n;
        return;
      }
    if (count_ == kMax) {
      for (int i = 1; i < kMax; ++i) planes_[i - 1] = planes_[i];
      --count_;
    }
    planes_[count_++] = n;
  }

  Vector3 slide(Vector3 v) const {
    if (clearOfAll(v, -1, -1, 0.f)) return v;
    // Newest first: the plane just hit is the likeliest to be the one to follow.
    for (int i = count_ - 1; i >= 0; --i) {
      float into = Vector3::Dot(v, planes_[i]);
      if (into >= 0.f) continue;
      Vector3 c = v - planes_[i] * into;
      if (clearOfAll(c, i, -1)) return pushOff(c, i, -1);
    }
    for (int i = count_ - 1; i >= 0; --i)
      for (int j = i - 1; j >= 0; --j) {
        Vector3 d = Vector3::Cross(planes_[i], planes_[j]);
        float len = d.magnitude();
        if (len < 1e-4f) continue;
        d /= len;
        Vector3 c = d * Vector3::Dot(d, v);
        if (clearOfAll(c, i, j)) return pushOff(c, i, j);
      }
    return Vector3::zero();
  }

 private:
  static constexpr int kMax = 4;
  // Leaks into a plane this much smaller than the motion are rounding, not a collision.
  static constexpr float kTolerance = 1e-4f;

  bool clearOfAll(Vector3 c, int a, int b, float tolerance = kTolerance) const {
    float tol = -tolerance * c.magnitude();
    for (int k = 0; k < count_; ++k)
      if (k != a && k != b && Vector3::Dot(c, planes_[k]) < tol) return false;
    return true;
  }
  // A motion exactly along a touched plane may read as into it after rounding; a hair away
  // keeps the next sweep from stopping on it at once.
  Vector3 pushOff(Vector3 c, int a, int b) const {
    float hair = kTolerance * c.magnitude();
    c += planes_[a] * hair;
    if (b >= 0) c += planes_[b] * hair;
    return c;
  }

  Vector3 planes_[kMax];
  int count_ = 0;
};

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
    if (!w->sweepController(this, p, p + delta, hit)) {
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
