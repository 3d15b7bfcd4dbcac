/*
 * Derives one selection state from interactability and the pointer flags, and fades the graphic's
 * tint toward that state's colour. Update works the state out afresh, so a canvas group change
 * above needs no notification. Start snaps the tint, and OnDisable resets it so the next update
 * snaps again.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace hr {

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

// The order is the priority: a held button that stops being interactable shows Disabled although
// pressed_ stays set.
Button::SelectionState Button::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Button::setPointerState(bool hovered, bool pressed) {
  hovered_ = hovered;
  pressed_ = pressed;
}

Graphic* Button::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Button::updateTint(float unscaledDt, bool instant) {
  Graphic* g = graphic();
  if (!g || transition != Transition::ColorTint) return;
  Color target;
  switch (currentState()) {
    case SelectionState::Normal:
      target = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      target = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      target = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      target = colors.disabledColor;
      break;
  }
  target = target * colors.colorMultiplier;
  // The fadeDuration test also keeps the division below away from zero.
  if (instant || !tintInit_ || colors.fadeDuration <= 0.f) {
    tintInit_ = true;
    tintFrom_ = tintTo_ = target;
    tintT_ = 1.f;
    g->set_tint(target);
    return;
  }
  // A new target restarts the fade from the tint on screen, so an interrupted fade doesn't jump.
  if (!(target == tintTo_)) {
    tintFrom_ = g->tint();
    tintTo_ = target;
    tintT_ = 0.f;
  }
  if (tintT_ < 1.f) {
    // With fadeDuration 0.1, a 0.025 s frame adds 0.25, finishing in about four frames.
    tintT_ = std::min(1.f, tintT_ + unscaledDt / colors.fadeDuration);
    g->set_tint(Color::Lerp(tintFrom_, tintTo_, tintT_));
  }
}

void Button::Start() { updateTint(0.f, true); }

void Button::Update() { updateTint(gameObject()->engine().time().unscaledDeltaTime); }

void Button::OnDisable() {
  hovered_ = pressed_ = false;
  tintInit_ = false;
  // White is neutral because the tint multiplies the graphic's own colour.
  if (Graphic* g = graphic(); g && transition == Transition::ColorTint) g->set_tint(Color::white());
}

void Button::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("interactable", interactable);
  v("transition", transition);
  v("targetGraphic", targetGraphic);
  v("colors", colors);
  v("shortcuts", shortcuts);
}

}  // namespace hr
