#pragma once
#include "engine/physics/Collider.h"

namespace hr {

// A capsule of total `height` (caps included) along local axis `direction`
// (0 = X, 1 = Y, 2 = Z). A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  HR_COMPONENT(CapsuleCollider)

 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; shapeChanged(); }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; shapeChanged(); }
  int direction() const { return direction_; }
  void set_direction(int d) { direction_ = d; shapeChanged(); }

  void visit(FieldVisitor& v) override {
    Collider::visit(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

 protected:
  btCollisionShape* buildShape(Vector3 lossyScale) const override;
  Vector3 shapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

}  // namespace hr
