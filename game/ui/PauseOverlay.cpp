/*
 * Connects a race to the engine's PauseControl. Awake hands over two callbacks, one that says
 * whether pausing is allowed and one that shows or hides the panel; OnDestroy takes them back.
 */
#include "game/ui/PauseOverlay.h"

#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerSystem.h"

bool PauseOverlay::CanPause() const {
  const PlayerSystem* r = racer.get();
  return r && r->startMove && !r->IsDie() && !r->GetScoreBoard();
}

void PauseOverlay::Show(bool paused, hr::PauseCause cause) {
  // Written before the panel opens, so it never appears with the words of an earlier pause.
  if (resumeText) resumeText->text = ResumeWords(cause, hr::Input::hasKeyboard());
  if (panel) panel->gameObject()->SetActive(paused);
}

std::string PauseOverlay::ResumeWords(hr::PauseCause cause, bool keyboard) {
  switch (cause) {
    case hr::PauseCause::PKey:
      return "tap or press P to resume";
    case hr::PauseCause::StartButton:
      return "press Start or tap to resume";
    case hr::PauseCause::EscapeKey:
    case hr::PauseCause::FocusLost:
      break;
  }
  // Only these causes look at `keyboard`: a pause by P has shown there is a key to press, and
  // Start is named for the gamepad.
  return keyboard ? "tap or press Esc to resume" : "tap to resume";
}

void PauseOverlay::Awake() {
  if (panel) panel->gameObject()->SetActive(false);
  hr::Ref<PauseOverlay> self(this);
  hr::PauseControl::of(gameObject()->engine())
      .attach(
          this, [self] { return self && self->CanPause(); },
          [self](bool paused, hr::PauseCause cause) {
            if (self) self->Show(paused, cause);
          });
}

// Detaches with the same `this` that Awake attached, so no callbacks stay registered for a
// destroyed component.
void PauseOverlay::OnDestroy() { hr::PauseControl::of(gameObject()->engine()).detach(this); }

void PauseOverlay::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("panel", panel);
  v("resumeText", resumeText);
  v("racer", racer);
}
