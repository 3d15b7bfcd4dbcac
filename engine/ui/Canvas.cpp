/*
 * Keeps track of the canvases of each engine and lays out their rect trees for the current screen
 * size. Awake() adds a canvas to a shared registry and OnDestroy() takes it out; RootCanvases()
 * filters and sorts that registry for layout and drawing. updateLayout() then walks down from a
 * root, while placeRoot() fits the root's own rect to the screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace hr {
namespace {

// Canvases by engine, so a frame's layout and drawing need not scan every scene object.
struct Registry {
  // Guards entries, which the canvases of all engines share.
  std::mutex m;
  std::vector<std::pair<Engine*, Ref<Canvas>>> entries;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// Top down, handing each rect its parent's rect, so a pass is linear in the tree's size.
void Canvas::syncTree(Transform* t, const Rect* parentRect) {
  if (auto* rt = RectTransform::of(t)) {
    rt->syncIn(parentRect);
    Rect own = rt->rectIn(parentRect);
    for (Transform* c : t->children()) syncTree(c, &own);
  } else {
    // A plain transform has no rect to offer, so rects below it get a null parent rect rather than
    // one from further up.
    for (Transform* c : t->children()) syncTree(c, nullptr);
  }
}

void Canvas::Awake() {
  // Must come before rectTransform() is used below, which would otherwise return null.
  if (!RectTransform::of(transform())) gameObject()->AddComponent<RectTransform>();
  rectTransform()->hasCanvas_ = true;
  if (isRootCanvas()) placeRoot();
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  // Drops entries whose canvas no longer exists before adding this one.
  std::erase_if(r.entries, [](const auto& e) { return !e.second; });
  r.entries.emplace_back(&gameObject()->engine(), Ref<Canvas>(this));
}

void Canvas::OnDestroy() {
  if (RectTransform* rt = rectTransform()) rt->hasCanvas_ = false;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.m);
  std::erase_if(r.entries, [this](const auto& e) { return !e.second || e.second.get() == this; });
}

bool Canvas::isRootCanvas() const {
  // A disabled canvas above does not count, so disabling an outer canvas turns the ones directly
  // nested in it into roots.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.f;
  Engine& e = gameObject()->engine();
  return scaler->factorFor(e.screenWidth(), e.screenHeight());
}

RectTransform* Canvas::rectTransform() const { return RectTransform::of(transform()); }

void Canvas::placeRoot() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Engine& e = gameObject()->engine();
  float s = scaleFactor();
  rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = {0.5f, 0.5f};
  // A 540x960 screen at factor 0.75 gives a 720x1280 rect, which the scale below brings back to
  // screen pixels.
  rt->sizeDelta_ = {static_cast<float>(e.screenWidth()) / s, static_cast<float>(e.screenHeight()) / s};
  rt->anchoredPosition_ = {};
  // World units are screen pixels: centre of the screen, scaled by the factor. Only write
  // on change, so followers watching the transform's version see real moves only.
  Vector3 centre{e.screenWidth() * 0.5f, e.screenHeight() * 0.5f, 0.f};
  Vector3 scale{s, s, s};
  if (Transform* p = rt->parent()) {
    // Divides out the parent's world scale: under a parent scaled by 2, a factor of 1 needs a
    // local scale of 0.5. A zero parent scale leaves the value undivided.
    Vector3 ps = p->lossyScale();
    auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
    scale = {div(s, ps.x), div(s, ps.y), div(s, ps.z)};
  }
  if (rt->localScale() != scale) rt->set_localScale(scale);
  if (rt->rotation() != Quaternion::identity()) rt->set_rotation(Quaternion::identity());
  if (rt->position() != centre) rt->set_position(centre);
  // Read after the position is written, so it is the offset from the parent and not the screen
  // centre itself.
  Vector3 lp = rt->localPosition();
  rt->laidOut_ = {lp.x, lp.y};
}

void Canvas::updateLayout() {
  if (!isRootCanvas()) return;
  syncTree(transform(), nullptr);
}

std::vector<Canvas*> Canvas::RootCanvases(Engine& engine) {
  std::vector<Canvas*> out;
  {
    // The lock covers just the scan; sorting works on the local list.
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.m);
    for (auto& [e, ref] : r.entries) {
      Canvas* c = ref.get();
      if (e != &engine || !c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
      if (c->gameObject()->isTemplate() || !c->isRootCanvas()) continue;
      out.push_back(c);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // The instance id settles ties, so the order does not depend on the registry's.
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases(Engine::current())) c->updateLayout();
}

void Canvas::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("renderMode", renderMode);
  v("sortingOrder", sortingOrder);
}

}  // namespace hr
