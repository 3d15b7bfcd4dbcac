#pragma once
#include "engine/physics/Collider.h"

namespace hr {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) { return (set & f) != CollisionFlags::None; }

// An upright capsule moved by game code: Move sweeps it through the world and slides it
// along solid colliders (triggers never block it), along the crease where it presses into
// two at once (a rail and the road), climbing steps up to `stepOffset` and
// slopes up to `slopeLimit` degrees. It pushes no rigid bodies. For trigger contacts it
// is a collider like any other.
class CharacterController : public Collider {
  HR_COMPONENT(CharacterController)

 public:
  CharacterController();
  ~CharacterController() override;

  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; shapeChanged(); }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; shapeChanged(); }
  float skinWidth() const { return skinWidth_; }
  void set_skinWidth(float s) { skinWidth_ = s; }
  float stepOffset() const { return stepOffset_; }
  void set_stepOffset(float s) { stepOffset_ = s; }
  float slopeLimit() const { return slopeLimit_; }
  void set_slopeLimit(float degrees) { slopeLimit_ = degrees; }

  // Touched the ground (a walkable surface below) during the last Move.
  bool isGrounded() const { return HasFlag(collisionFlags_, CollisionFlags::Below); }
  // Movement of the last Move over the time step it ran in.
  Vector3 velocity() const { return velocity_; }
  CollisionFlags collisionFlags() const { return collisionFlags_; }

  // Moves by `motion` (world units), colliding and sliding. A disabled controller stays.
  CollisionFlags Move(Vector3 motion);
  // Moves at `speed` (units per second, its y ignored) with gravity; returns isGrounded.
  bool SimpleMove(Vector3 speed);

  void visit(FieldVisitor& v) override {
    Collider::visit(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("skinWidth", skinWidth_);
    v("stepOffset", stepOffset_);
    v("slopeLimit", slopeLimit_);
  }

 protected:
  btCollisionShape* buildShape(Vector3 lossyScale) const override;
  Vector3 shapeCenter() const override { return center_; }
  bool canDriveBody() const override { return false; }
  bool isController() const override { return true; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  float skinWidth_ = 0.08f;
  float stepOffset_ = 0.3f;
  float slopeLimit_ = 45.f;

  CollisionFlags collisionFlags_ = CollisionFlags::None;
  Vector3 velocity_;
  float fallSpeed_ = 0.f;  // SimpleMove's accumulated gravity
};

}  // namespace hr
