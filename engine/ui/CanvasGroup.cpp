/*
 * Combines the canvas groups on an object and its ancestors into one alpha or one yes/no answer,
 * computed afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace hr {
namespace {

// Calls f on each canvas group from `go` upward until one ignores its parents.
template <class F>
void forEachGroup(const GameObject* go, F&& f) {
  // A null object has no groups, so callers get the neutral 1 or true.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      f(*g);
      // Groups on the same object are still visited after one that ignores its parents; the walk
      // stops above that object.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject* go) {
  float a = 1.f;
  forEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject* go) {
  bool ok = true;
  forEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
  bool ok = true;
  forEachGroup(go, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace hr
