#pragma once
#include <memory>

#include "engine/graphics/Mesh.h"
#include "engine/physics/Collider.h"

namespace hr {

// A triangle mesh, for static or kinematic geometry (roads, ramps). It never drives a
// dynamic body. The mesh is read when the collider is enabled or given a new mesh; call
// set_sharedMesh again after editing the mesh arrays.
class MeshCollider : public Collider {
  HR_COMPONENT(MeshCollider)

 public:
  MeshCollider();
  ~MeshCollider() override;

  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void set_sharedMesh(std::shared_ptr<Mesh> m);

  void visit(FieldVisitor& v) override {
    Collider::visit(v);
    v("sharedMesh", sharedMesh_);
  }

 protected:
  btCollisionShape* buildShape(Vector3 lossyScale) const override;
  Vector3 shapeCenter() const override { return Vector3::zero(); }
  bool canDriveBody() const override { return false; }

 private:
  struct Cache;
  std::shared_ptr<Mesh> sharedMesh_;
  // The triangle tree of the current mesh, built once and shared by scaled copies.
  mutable std::shared_ptr<Cache> cache_;
};

}  // namespace hr
