#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UiEvent.h"

namespace hr {

class Graphic;

// Colours of a button's states, multiplied into its target graphic.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.f;
  float fadeDuration = 0.1f;  // seconds of unscaled time
  bool operator==(const ColorBlock&) const = default;
};

// A clickable element. Press on it and release over it (the same button, still
// interactable, inside interactable canvas groups) = one onClick. The UiModule feeds it the
// pointer; the ColorTint transition shows the state on targetGraphic (the Graphic on this
// object when unset) without touching that graphic's own colour.
class Button : public Behaviour {
  HR_COMPONENT(Button)

 public:
  bool executeInEditMode() const override { return true; }
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;
  UiEvent onClick;  // listeners are runtime wiring, not scene data
  // Keys and gamepad buttons that press it, by the names the window gives them ("T",
  // "Return", "PadY"): a choice on a screen the keys' finger cannot reach.
  std::vector<std::string> shortcuts;

  // interactable, active and enabled, and every canvas group above allows interaction.
  bool IsInteractable() const;
  // Clicks from code (tools, bots): runs onClick when interactable.
  void Press();
  SelectionState currentState() const;

  // Pointer state, set by the UiModule.
  void setPointerState(bool hovered, bool pressed);
  bool isPointerInside() const { return hovered_; }
  bool isPointerDown() const { return pressed_; }
  // Moves the target graphic's tint toward the current state's colour.
  void updateTint(float unscaledDt, bool instant = false);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void visit(FieldVisitor& v) override;

 private:
  Graphic* graphic() const;
  bool hovered_ = false;
  bool pressed_ = false;
  Color tintFrom_ = Color::white();
  Color tintTo_ = Color::white();
  float tintT_ = 1.f;
  bool tintInit_ = false;
};

}  // namespace hr
