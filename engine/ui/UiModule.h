#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace hr {

// The interface's part of the frame loop: engine.addModule<UiModule>(engine).
//
// Right after input, before the fixed steps and Update, it turns the primary pointer (mouse
// button 0, or the first touch) into button states and clicks: a press goes to the button
// that owns the frontmost element under the pointer; releasing over that same button, while
// it is still interactable, clicks it. It then moves the buttons' colour tints. So whatever
// a click does (a Destroy, a scene load, a save) lands in the frame of the click. After
// Update it brings every canvas's layout up to date (so LateUpdate reads current rects).
// Drawing is CollectUi (UiRenderer.h), called by the renderer.
class UiModule : public EngineModule {
 public:
  explicit UiModule(Engine& engine) : engine_(engine) {}

  void afterInput() override;
  void afterUpdate(float dt) override;

  // A key or gamepad button named `name` went down: the next input step presses the first
  // interactable button that has it among its shortcuts (none: nothing happens). It goes
  // through the engine's input, so recordings see it.
  void shortcut(const std::string& name) { engine_.input().pushShortcut(name); }
  // While set, keys go here first (a settings row waiting for the key to bind); one it takes
  // (returns true for) presses no button.
  std::function<bool(const std::string& name)> keyCapture;

 private:
  Button* buttonUnder(Vector2 screenPoint) const;
  Engine& engine_;
  Ref<Button> pressed_;
  Ref<Button> hovered_;
  Vector3 lastPointer_{-1, -1, 0};
};

}  // namespace hr
