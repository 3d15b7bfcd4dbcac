#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventSystem.h"

namespace hr {

void UiModule::afterUpdate(float) {
  for (Canvas* c : Canvas::RootCanvases(engine_)) c->updateLayout();
}

Button* UiModule::buttonUnder(Vector2 p) const {
  std::vector<Graphic*> hits = UiEventSystem::RaycastGraphics(engine_, p);
  if (hits.empty()) return nullptr;
  // The frontmost element takes the pointer; the button that owns it is the nearest enabled
  // one on it or above it. An element without a button in front of a button blocks it.
  for (Transform* t = hits.front()->transform(); t; t = t->parent())
    if (Button* b = t->gameObject()->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

void UiModule::afterInput() {
  // Rare (a key on a menu), so the buttons are looked for only then.
  if (!engine_.input().shortcuts().empty()) {
    // A copy: a click may push more.
    const std::vector<std::string> names = engine_.input().shortcuts();
    for (const std::string& name : names) {
      if (keyCapture) {
        // A copy: the capture may let itself go.
        auto capture = keyCapture;
        if (capture(name)) continue;
      }
      for (Button* b : engine_.findObjectsOfType<Button>())
        if (b->IsInteractable() && std::find(b->shortcuts.begin(), b->shortcuts.end(), name) != b->shortcuts.end()) {
          b->onClick.Invoke();
          break;
        }
    }
  }
  InputState& in = engine_.input();
  Vector3 mp = in.mousePosition();
  // Hit testing walks every canvas: skip it while a finger that pressed no button is held
  // (steering drags), and while the pointer rests over the same thing.
  bool needed = in.GetMouseButtonDown(0) || pressed_ || (!in.GetMouseButton(0) && (mp != lastPointer_ || hovered_));
  lastPointer_ = mp;
  if (!needed) return;
  // Rects as they stand now: elements made since the last Update (a scene just built, a
  // panel opened late in the frame) have had no layout yet.
  for (Canvas* c : Canvas::RootCanvases(engine_)) c->updateLayout();
  Button* under = buttonUnder({mp.x, mp.y});

  Button* clicked = nullptr;
  if (in.GetMouseButtonDown(0)) pressed_ = under && under->IsInteractable() ? under : nullptr;
  if (in.GetMouseButtonUp(0)) {
    Button* b = pressed_.get();
    if (b && b == under && b->IsInteractable()) clicked = b;
    pressed_ = nullptr;
  } else if (!in.GetMouseButton(0)) {
    pressed_ = nullptr;  // the press went away without a release (a cancelled touch)
  }

  Button* oldHover = hovered_.get();
  hovered_ = under;
  if (oldHover && oldHover != under) oldHover->setPointerState(false, false);
  if (Button* p = pressed_.get(); p && p != under) p->setPointerState(false, true);
  if (under) under->setPointerState(true, under == pressed_.get());

  if (clicked) clicked->onClick.Invoke();
}

}  // namespace hr
