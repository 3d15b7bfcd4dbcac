/*
 * Computes rectangles from anchors, pivot and sizeDelta, and keeps localPosition and
 * anchoredPosition in agreement. Sizes are worked out on demand by climbing the parents, but
 * positions are stored, so a sync has to come before they are read. syncIn settles one transform
 * and syncDown a whole chain from the root; the setters go through change, which syncs on both
 * sides of the write. A root canvas takes its size from the screen and leaves its placement to
 * Canvas::placeRoot.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace hr {
namespace {

Vector2 lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// A root canvas on this object owns the rect.
Canvas* drivingCanvas(const RectTransform* rt, bool hasCanvas) {
  // The flag spares rects without a canvas the component lookup, which would otherwise run on each
  // rect and sync call.
  if (!hasCanvas) return nullptr;
  Canvas* c = rt->gameObject()->GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

RectTransform* RectTransform::of(Transform* t) {
  return t ? GameObject::as<RectTransform>(t) : nullptr;
}

Rect RectTransform::parentRect(bool& has) const {
  auto* p = of(parent());
  has = p != nullptr;
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  bool has = false;
  Rect pr = drivingCanvas(this, hasCanvas_) ? Rect{} : parentRect(has);
  return rectIn(has ? &pr : nullptr);
}

Rect RectTransform::rectIn(const Rect* pr) const {
  Vector2 size;
  if (Canvas* c = drivingCanvas(this, hasCanvas_)) {
    Engine& e = gameObject()->engine();
    float s = c->scaleFactor();
    // A screen 1920 pixels wide at scale factor 2 gives a root rect 960 units wide.
    size = {static_cast<float>(e.screenWidth()) / s, static_cast<float>(e.screenHeight()) / s};
  } else {
    Vector2 ps = pr ? Vector2{pr->width, pr->height} : Vector2{};
    // In a parent 400 wide, anchors 0 and 1 with sizeDelta -20 give 380; equal anchors leave
    // sizeDelta as the size.
    size = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::sync() {
  bool has = false;
  Rect pr = drivingCanvas(this, hasCanvas_) ? Rect{} : parentRect(has);
  syncIn(has ? &pr : nullptr);
}

void RectTransform::syncIn(const Rect* pr) {
  if (Canvas* c = drivingCanvas(this, hasCanvas_)) {
    c->placeRoot();
    return;
  }
  Vector2 ref;
  if (pr) {
    // The reference point sits between the anchors at the pivot's fraction: a parent with x = -200
    // and width 400, anchors 0 and 1 and pivot 0.5 give ref.x = 0.
    Vector2 a = lerp2(anchorMin_, anchorMax_, pivot_);
    ref = {pr->x + pr->width * a.x, pr->y + pr->height * a.y};
  }
  Vector3 lp = localPosition();
  // Exact comparison on purpose: any write by someone else moves the anchored position.
  if (lp.x != laidOut_.x || lp.y != laidOut_.y) anchoredPosition_ = Vector2{lp.x, lp.y} - ref;
  // After a direct write this lands back on the written position, give or take rounding. After a
  // change of anchors, pivot or parent rect, anchoredPosition_ holds and the transform moves
  // instead.
  Vector2 want = ref + anchoredPosition_;
  if (want.x != lp.x || want.y != lp.y) set_localPosition({want.x, want.y, lp.z});
  // Without this record the write above would look like someone else's move at the next sync.
  laidOut_ = want;
}

// Recurses to the root before doing any work, so each rect is computed from a parent already
// settled. An ancestor that is a plain Transform returns false, and the rect below it is laid out
// as if it had no parent rect.
bool RectTransform::syncDown(Transform* t, Rect& rect) {
  if (!t) return false;
  Rect above;
  bool has = syncDown(t->parent(), above);
  RectTransform* rt = of(t);
  if (!rt) return false;
  // A root canvas's rect ignores the one above it; so does its sync.
  const Rect* p = has ? &above : nullptr;
  rt->syncIn(p);
  rect = rt->rectIn(p);
  return true;
}

void RectTransform::syncChain() {
  Rect own;
  syncDown(this, own);
}

// The setters sync the chain as it stands, change one value and sync this transform again;
// the rects above do not depend on it, so the parent's rect is found once.
template <class Change>
void RectTransform::change(Change&& f) {
  Rect above;
  const Rect* p = syncDown(parent(), above) ? &above : nullptr;
  // This first sync absorbs a pending direct write of localPosition. Left until after f(), that
  // write would be measured against the new reference point, or would overwrite the value
  // set_anchoredPosition has just stored.
  syncIn(p);
  f();
  syncIn(p);
}

Vector2 RectTransform::anchoredPosition() {
  syncChain();
  return anchoredPosition_;
}

void RectTransform::set_anchoredPosition(Vector2 v) {
  change([&] { anchoredPosition_ = v; });
}

void RectTransform::set_anchorMin(Vector2 v) {
  change([&] { anchorMin_ = v; });
}

void RectTransform::set_anchorMax(Vector2 v) {
  change([&] { anchorMax_ = v; });
}

void RectTransform::set_pivot(Vector2 v) {
  change([&] { pivot_ = v; });
}

void RectTransform::set_sizeDelta(Vector2 v) {
  change([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::offsetMin() {
  Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() {
  Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1.f - pivot_.x), ap.y + sizeDelta_.y * (1.f - pivot_.y)};
}

void RectTransform::set_offsetMin(Vector2 v) {
  // offsetMin() also syncs the chain, so anchoredPosition_ is current below. The opposite corner
  // stays put: with pivot 0.5, width 100 and d.x = 10, the width becomes 90 and the pivot moves by
  // 5, leaving the right edge at 50.
  Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  set_anchoredPosition(anchoredPosition_ + Vector2{d.x * (1.f - pivot_.x), d.y * (1.f - pivot_.y)});
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  set_anchoredPosition(anchoredPosition_ + Vector2{d.x * pivot_.x, d.y * pivot_.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  bool has = false;
  Rect pr = parentRect(has);
  Vector2 ps{pr.width, pr.height};
  Vector2 sd = sizeDelta_;
  // Solves the size formula of rectIn for sizeDelta: a width of 300 in a parent 400 wide with
  // anchors 0 and 0.5 needs 300 - 200 = 100.
  if (axis == Axis::Horizontal)
    sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  set_sizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) {
  // TransformPoint reads stored positions, so the ancestors must be settled first.
  syncChain();
  Rect r = rect();
  corners[0] = TransformPoint({r.xMin(), r.yMin(), 0});
  corners[1] = TransformPoint({r.xMin(), r.yMax(), 0});
  corners[2] = TransformPoint({r.xMax(), r.yMax(), 0});
  corners[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

std::array<Vector3, 4> RectTransform::worldCorners() {
  Vector3 c[4];
  GetWorldCorners(c);
  return {c[0], c[1], c[2], c[3]};
}

void RectTransform::visit(FieldVisitor& v) {
  Transform::visit(v);
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("pivot", pivot_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  v("laidOutPosition", laidOut_);
}

}  // namespace hr
