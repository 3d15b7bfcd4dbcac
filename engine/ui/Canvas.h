#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

namespace hr {

class Engine;
class RectTransform;
class Transform;

// Root of a screen-space overlay interface, drawn over the 3D view.
//
// A root canvas (no enabled canvas above it) drives its own RectTransform: it sits at the
// centre of the screen with the screen's size divided by scaleFactor() and scale
// scaleFactor(), so its children lay out in reference units while world units stay screen
// pixels. Root canvases draw in ascending sortingOrder (ties in creation order); a canvas
// nested in another is just part of its parent's drawing and its sortingOrder is ignored.
// Every active, enabled canvas takes part in hit testing.
class Canvas final : public Behaviour {
  HR_COMPONENT(Canvas)

 public:
  bool executeInEditMode() const override { return true; }
  enum class RenderMode { ScreenSpaceOverlay };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // From the CanvasScaler on this object, 1 without one (root canvases only).
  float scaleFactor() const;
  RectTransform* rectTransform() const;

  // Lays out the root rectangle for the current screen size and syncs every rect below it.
  void updateLayout();
  // Places a root canvas's own rect for the current screen size (RectTransform::sync calls it).
  void placeRoot();
  // Active, enabled root canvases of the engine in drawing order (back to front).
  static std::vector<Canvas*> RootCanvases(Engine& engine);
  // updateLayout() of every root canvas of the current engine.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnDestroy() override;
  void visit(FieldVisitor& v) override;

 private:
  static void syncTree(Transform* t, const Rect* parentRect);
};

}  // namespace hr
