/*
 * Keeps the parent links and turns local values into world ones and back. World setters convert
 * into the parent's space and go through the local setters, which mark the kept values stale;
 * reads then call clean(). Point and vector conversions walk the chain of local values instead of
 * using the kept ones. SetParent is where links change, and it updates both sides of the link, the
 * lineage and the object's active state together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hr {

Transform::~Transform() = default;

void Transform::visit(FieldVisitor& v) {
  v("localPosition", localPosition_);
  v("localRotation", localRotation_);
  v("localScale", localScale_);
  // The visitor may write them (a copy, a scene file) after this returns; the next read
  // works the world values out again. The version stays: a read is no move.
  markDirty();
}

// The same sums as composing the chain on every read: the position applies each parent's
// local values in turn, the rotation and scale take the parent's kept ones.
void Transform::clean() const {
  if (parent_) {
    // The parent's kept rotation and scale are read directly below, so they must be fresh first.
    // This also keeps the rule that nothing clean sits under a stale parent, on which markDirty's
    // early stop relies.
    if (parent_->dirty_) parent_->clean();
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    lossyScale_ = Vector3::Scale(parent_->lossyScale_, localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::newLineage() {
  ++lineage_;
  markDirty();
  // Visits the whole subtree, unlike markDirty, which stops at stale parts: lineage must change
  // even where the world values were stale already.
  for (Transform* c : children_) c->newLineage();
}

void Transform::set_position(Vector3 p) {
  // The local position is measured in the parent's space; a root's local and world positions are
  // the same.
  set_localPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::set_rotation(Quaternion q) {
  // World rotation is parent * local, so the parent's inverse goes on the left to leave the local
  // part.
  set_localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale, then rotation, then position; the parent repeats this on the result up to the root.
  Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes the steps of TransformPoint from the root down. With local position x = 1, no rotation
  // and scale 2, a point at x = 5 becomes 4, then 2. An axis of zero scale gives 0 instead of a
  // division by zero.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  // Cleaning first matters even though the matrix is built from local values: while dirty_ stayed
  // set, markDirty would return early and a later change would never mark this matrix stale.
  if (dirty_) clean();
  if (matrixDirty_) {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    matrix_ = parent_ ? parent_->localToWorldMatrix() * m : m;
    matrixDirty_ = false;
  }
  return matrix_;
}

void Transform::Translate(Vector3 d, bool worldSpace) {
  // A local move is turned by the rotation but not scaled, so its length stays the same in world
  // units.
  set_position(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 eulers, bool worldSpace) {
  Quaternion q = Quaternion::Euler(eulers);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (worldSpace)
    set_rotation(q * rotation());
  else
    set_localRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  Vector3 p = position();
  // The offset from the pivot is turned, and then the transform itself by the same amount, so it
  // keeps the same side towards the point.
  set_position(point + q * (p - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
  if (d.sqrMagnitude() > 1e-12f) set_rotation(Quaternion::LookRotation(d, up));
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  set_position(p);
  set_rotation(q);
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // Refuse cycles: a transform can't become its own descendant.
  for (Transform* a = p; a; a = a->parent_)
    if (a == this) return;
  // Nor a child of an object on its way out (a hook of its destruction parenting something
  // under it): the child would outlive a parent about to be freed.
  if (p && (p->gameObject()->destroying_ || !p->gameObject()->alive())) {
    Debug::LogWarning("Cannot set the parent of '" + gameObject()->name() + "' to '" + p->gameObject()->name() +
                      "': it is being destroyed");
    return;
  }
  Vector3 wp;
  Quaternion wr;
  Vector3 ws;
  // The world pose must be read while the old parent is still linked; after the switch the same
  // reads would use the new chain.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  newLineage();
  if (worldPositionStays) {
    set_position(wp);
    set_rotation(wr);
    Vector3 ps = p ? p->lossyScale() : Vector3::one();
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
    // Divides out the new parent's scale: world scale 2 under a parent of 4 becomes local 0.5.
    // Where the parent's scale is 0, the world value is kept as the local one.
    set_localScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  // Moves version() even when the local values were kept and no setter ran.
  touch();
  // A root has no parent to switch it off, so it is passed true.
  if (GameObject* go = gameObject()) go->refreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // The range is taken after the removal. Of three children two remain, so SetAsLastSibling's 3
  // becomes 2, the end of the list.
  i = std::clamp(i, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + i, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  // Takes one name per round: "A/B" looks for A among the children, then for B among A's. The
  // first sibling with a matching name wins, and a missing name makes t null and ends the search.
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
  // SetParent removes the child from children_, so looping over the list itself would break the
  // iteration.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace hr
