#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace hr {

// Position, rotation and scale in a parent hierarchy. World values are derived from the
// parent chain and kept until a local value up the chain changes: a change marks this
// transform and everything below it stale (stopping where a part is stale already), and the
// next read works them out again from the parent's kept values, so a read is never stale and
// a racer reading its own pose a dozen times a step composes its chain once.
class Transform : public Component {
  HR_COMPONENT(Transform)

 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p) { localPosition_ = p; touch(); }
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q) { localRotation_ = q.normalized(); touch(); }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s) { localScale_ = s; touch(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

  Vector3 position() const {
    if (dirty_) clean();
    return worldPosition_;
  }
  void set_position(Vector3 p);
  Quaternion rotation() const {
    if (dirty_) clean();
    return worldRotation_;
  }
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  // Product of the local scales down the hierarchy.
  Vector3 lossyScale() const {
    if (dirty_) clean();
    return lossyScale_;
  }

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void set_right(Vector3 r) { set_rotation(Quaternion::FromToRotation(Vector3::right(), r)); }
  void set_up(Vector3 u) { set_rotation(Quaternion::FromToRotation(Vector3::up(), u)); }
  void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  void Translate(Vector3 d, bool worldSpace = false);
  void Rotate(Vector3 eulers, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());
  void LookAt(const Transform& target, Vector3 up = Vector3::up()) { LookAt(target.position(), up); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Transform* parent() const { return parent_; }
  void set_parent(Transform* p) { SetParent(p, true); }
  // With worldPositionStays the world pose is kept; otherwise the local values are.
  void SetParent(Transform* p, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* p) const;
  // Child by relative path "A/B"; null when absent.
  Transform* Find(const std::string& path) const;
  void DetachChildren();

  // Bumped on every change to this transform's local values; lets followers (physics,
  // rendering) notice movement cheaply. Does not see ancestors' changes.
  unsigned version() const { return version_; }
  // Differs from any earlier reading once the world pose may have changed: a local value here
  // or up the chain, or a new parent. One comparison tells a follower it has nothing to do.
  unsigned worldVersion() const {
    if (dirty_) clean();
    return worldVersion_;
  }
  // Differs from any earlier reading once this transform or one above it took a new parent.
  unsigned lineage() const { return lineage_; }

  void visit(FieldVisitor& v) override;

 protected:
  void touch() {
    ++version_;
    markDirty();
  }

 private:
  friend class GameObject;
  friend class Engine;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned version_ = 0;

  // The kept world values. A stale transform has only stale ones below it: a read cleans
  // the chain above first, so marking can stop at the first part already stale.
  void markDirty() {
    if (dirty_) return;
    dirty_ = matrixDirty_ = true;
    ++worldVersion_;
    for (Transform* c : children_) c->markDirty();
  }
  void clean() const;
  // After a new parent here: everything below has a new chain.
  void newLineage();
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 lossyScale_ = Vector3::one();
  mutable Matrix4x4 matrix_;
  mutable bool dirty_ = true, matrixDirty_ = true;
  unsigned worldVersion_ = 0;
  unsigned lineage_ = 0;
};

}  // namespace hr
