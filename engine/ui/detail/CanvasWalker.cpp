/*
 * Walks the object tree under each root canvas depth first and reports its enabled graphics. Group
 * alpha and raycast blocking are passed down by value, so a group affects its own subtree and not
 * its siblings.
 */
#include "engine/ui/detail/CanvasWalker.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace hr {
namespace {

void walk(Transform* t, float alpha, bool blocks, bool isRoot, const std::function<void(const GraphicVisit&)>& f) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (!isRoot)
    if (Canvas* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    // Discards what was inherited before applying this group: 0.5 under a parent of 0.5 gives
    // 0.25, but 0.5 when parents are ignored.
    if (g->ignoreParentGroups) {
      alpha = 1.f;
      blocks = true;
    }
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  for (Graphic* g : go->GetComponents<Graphic>())
    if (g->enabled()) f({g, alpha, blocks});
  // Copy: a visitor must not be able to invalidate the iteration by reparenting.
  std::vector<Transform*> children = t->children();
  for (Transform* c : children) walk(c, alpha, blocks, false, f);
}

}  // namespace

void WalkCanvases(Engine& engine, const std::function<void(const GraphicVisit&)>& f) {
  for (Canvas* c : Canvas::RootCanvases(engine)) {
    c->updateLayout();
    walk(c->transform(), 1.f, true, true, f);
  }
}

}  // namespace hr
