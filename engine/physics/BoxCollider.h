#pragma once
#include "engine/physics/Collider.h"

namespace hr {

// An oriented box, `size` across, centred at `center` in the object's local space.
class BoxCollider : public Collider {
  HR_COMPONENT(BoxCollider)

 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; shapeChanged(); }
  Vector3 size() const { return size_; }
  void set_size(Vector3 s) { size_ = s; shapeChanged(); }

  void visit(FieldVisitor& v) override {
    Collider::visit(v);
    v("center", center_);
    v("size", size_);
  }

 protected:
  btCollisionShape* buildShape(Vector3 lossyScale) const override;
  Vector3 shapeCenter() const override { return center_; }

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace hr
