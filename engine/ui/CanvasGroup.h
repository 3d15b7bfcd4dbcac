#pragma once
#include "engine/core/Component.h"

namespace hr {

// Fades and gates a whole subtree: alpha multiplies into every graphic below it, and the
// interactable / blocksRaycasts flags of all groups above an element must hold for it to be
// clickable / hit. ignoreParentGroups stops the walk up at this group.
class CanvasGroup : public Component {
  HR_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the groups on and above `go` (1 without any).
  static float AlphaAt(const GameObject* go);
  static bool InteractableAt(const GameObject* go);
  static bool BlocksRaycastsAt(const GameObject* go);

  void visit(FieldVisitor& v) override {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace hr
