#pragma once
#include <functional>

#include "engine/core/Engine.h"

namespace hr {

// What made the game pause; the overlay says how to resume from it.
enum class PauseCause { EscapeKey, PKey, StartButton, FocusLost };
// What the platform reported, as a recording of the run keeps it.
enum class PauseAction { Pressed, LostFocus, Tapped };

// When the game pauses and resumes. The platform reports what the player did: a pause key or
// button, the window losing focus or being minimised, a tap. The game says whether a pause
// means anything now (a race is running; the ready screen and the panels need none) and
// shows its overlay. Paused, the engine's frames only draw (Engine::setPaused).
//
// Lives on the engine as a module, like the run hooks:
//   PauseControl::of(engine).attach(owner, canPause, show);
class PauseControl : public EngineModule {
 public:
  explicit PauseControl(Engine& engine) : engine_(engine) {}
  static PauseControl& of(Engine& engine);

  using CanPause = std::function<bool()>;
  using Show = std::function<void(bool paused, PauseCause cause)>;
  // The game's side, set by one owner at a time (the race scene's overlay); detach(owner)
  // clears them only if that owner set them last. With none attached nothing pauses.
  void attach(const void* owner, CanPause canPause, Show show);
  void detach(const void* owner);

  // Esc, P or a gamepad's Start: pauses a running race, or resumes from a pause.
  void pressed(PauseCause key);
  // The window lost focus, was minimised or hidden: pauses a running race.
  void lostFocus();
  // A press (mouse button or finger) on the screen. While paused it resumes, and the press is
  // used up: true means the caller should not pass it on to the game.
  bool tapped();

  bool isPaused() const { return engine_.paused(); }
  // Whether a game side is attached: without one, nothing pauses and the keys pass on.
  bool attached() const { return owner_ != nullptr; }
  // Sees every report that can change the pause, before it acts (a tap only when it resumed),
  // so a recording can make the same reports at the same frames.
  std::function<void(PauseAction, PauseCause)> tap;
  PauseCause cause() const { return cause_; }

 private:
  void pause(PauseCause cause);
  void resume();

  Engine& engine_;
  const void* owner_ = nullptr;
  CanPause canPause_;
  Show show_;
  PauseCause cause_ = PauseCause::EscapeKey;
};

}  // namespace hr
