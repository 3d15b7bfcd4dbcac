#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace hr {

class Canvas;

// A transform laid out as a rectangle inside its parent's rectangle.
//
// The rectangle is fixed by anchors (fractions of the parent rectangle, min and max corner),
// a pivot (fraction of the own rectangle), anchoredPosition (pivot offset from the anchor
// reference point) and sizeDelta (size beyond the anchors' span):
//   size           = parentSize * (anchorMax - anchorMin) + sizeDelta
//   rect()         = (-pivot * size, size) in this transform's local space
//   localPosition  = parent rect min + parentSize * lerp(anchorMin, anchorMax, pivot)
//                    + anchoredPosition
// localPosition is kept in step with those values (see sync()); writing localPosition or
// position directly (tweens, SetParent keeping the world pose) moves anchoredPosition to match,
// as in the common engine. Under a screen-space canvas, world units are screen pixels.
//
// Added with go->AddComponent<RectTransform>(), which replaces the plain Transform in place.
class RectTransform final : public Transform {
  HR_COMPONENT(RectTransform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 anchoredPosition();
  void set_anchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin();
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax();
  void set_offsetMax(Vector2 v);

  // The rectangle in local space (origin at the pivot).
  Rect rect() const;
  // Sets the size along one axis, keeping the anchors (and the pivot's place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Corners in world space (screen pixels under an overlay canvas):
  // bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 (&corners)[4]);
  std::array<Vector3, 4> worldCorners();

  // Brings localPosition in step with the rect values (and picks up direct writes of it).
  void sync();
  // sync() of this transform and every rect-transform ancestor, so world reads are current.
  void syncChain();

  // `t` as a rect transform, or null: cheaper than a cast, for the layout's hot paths.
  static RectTransform* of(Transform* t);

  void visit(FieldVisitor& v) override;

 private:
  friend class Canvas;
  // The same, given the parent's rect (null: no rect parent), for top-down layout passes.
  Rect rectIn(const Rect* parentRect) const;
  void syncIn(const Rect* parentRect);
  Rect parentRect(bool& has) const;
  // Syncs `t` and its rect-transform ancestors, root first, each from its parent's rect; true
  // with `t`'s own rect when `t` is a rect transform.
  static bool syncDown(Transform* t, Rect& rect);
  template <class Change>
  void change(Change&& f);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.f, 100.f};
  // The local position this transform last wrote; a different value means someone else moved it.
  Vector2 laidOut_;
  bool hasCanvas_ = false;  // a Canvas on this object has woken; it may own this rect
};

}  // namespace hr
