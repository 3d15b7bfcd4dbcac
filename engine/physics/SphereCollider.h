#pragma once
#include "engine/physics/Collider.h"

namespace hr {

// A sphere; the radius grows with the largest axis of the lossy scale.
class SphereCollider : public Collider {
  HR_COMPONENT(SphereCollider)

 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; shapeChanged(); }

  void visit(FieldVisitor& v) override {
    Collider::visit(v);
    v("center", center_);
    v("radius", radius_);
  }

 protected:
  btCollisionShape* buildShape(Vector3 lossyScale) const override;
  Vector3 shapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace hr
