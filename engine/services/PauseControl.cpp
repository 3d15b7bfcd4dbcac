/*
 * Turns key, focus and tap reports into engine pauses and tells the attached overlay about each
 * change. The paused flag itself lives in the engine, so reports are judged against its current
 * state. Pausing needs the game's consent through canPause_; resuming does not.
 */
#include "engine/services/PauseControl.h"

namespace hr {

PauseControl& PauseControl::of(Engine& engine) {
  if (auto* p = engine.module<PauseControl>()) return *p;
  return *engine.addModule<PauseControl>(engine);
}

void PauseControl::attach(const void* owner, CanPause canPause, Show show) {
  owner_ = owner;
  canPause_ = std::move(canPause);
  show_ = std::move(show);
}

void PauseControl::detach(const void* owner) {
  if (owner != owner_) return;
  // The overlay going away mid-pause (its scene torn down) must not leave the game frozen.
  if (isPaused()) engine_.setPaused(false);
  owner_ = nullptr;
  canPause_ = {};
  show_ = {};
}

void PauseControl::pressed(PauseCause key) {
  if (tap) tap(PauseAction::Pressed, key);
  if (isPaused())
    resume();
  else
    pause(key);
}

void PauseControl::lostFocus() {
  if (tap) tap(PauseAction::LostFocus, PauseCause::FocusLost);
  if (!isPaused()) pause(PauseCause::FocusLost);
}

bool PauseControl::tapped() {
  if (!isPaused()) return false;
  if (tap) tap(PauseAction::Tapped, cause_);
  resume();
  return true;
}

void PauseControl::pause(PauseCause cause) {
  // A refusal leaves the engine, cause_ and the overlay untouched.
  if (!canPause_ || !canPause_()) return;
  cause_ = cause;
  engine_.setPaused(true);
  if (show_) show_(true, cause);
}

void PauseControl::resume() {
  engine_.setPaused(false);
  // cause_ still holds what began the pause, whichever report ended it.
  if (show_) show_(false, cause_);
}

}  // namespace hr
