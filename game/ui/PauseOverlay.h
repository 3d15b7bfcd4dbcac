#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/PauseControl.h"

namespace hr {
class Text;
}
class PlayerSystem;

// The race's side of the pause: a race that has started and not yet ended can pause (the
// ready screen and the panels need none), and while it is paused the "PAUSED" overlay says
// how to resume. Sits on an object that stays active; the overlay is its `panel`.
class PauseOverlay : public hr::Behaviour {
  HR_COMPONENT(PauseOverlay)

 public:
  hr::Ref<hr::Transform> panel;
  hr::Ref<hr::Text> resumeText;
  hr::Ref<PlayerSystem> racer;

  bool CanPause() const;
  void Show(bool paused, hr::PauseCause cause);
  // "tap or press Esc to resume", for the key or button that paused.
  // `keyboard`: whether the machine may have keys (a phone's browser has none to press).
  static std::string ResumeWords(hr::PauseCause cause, bool keyboard = true);

  void Awake() override;
  void OnDestroy() override;
  void visit(hr::FieldVisitor& v) override;
};
