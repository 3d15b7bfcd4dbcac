#pragma once
#include "engine/core/Component.h"

class UIManager;
namespace hr {
class Button;
class Text;
}  // namespace hr

// The ghost's two buttons. On the ready screen the setting: whether the best race on this
// track comes along as a ghost ("Ghost" in the preferences: 1 yes, 2 no, none yes). On the
// win panel, after a win that pays more than any before on this track, the offer to race its
// ghost at once: it claims the win as CLAIM does, and the next race follows this one.
class GhostButtons : public hr::Behaviour {
  HR_COMPONENT(GhostButtons)

 public:
  hr::Ref<hr::Button> toggle;
  hr::Ref<hr::Text> toggleText;
  hr::Ref<hr::Button> offer;
  hr::Ref<UIManager> ui;

  static bool GhostOn();
  // What the win panel's race paid: its coins times the board's multiplier.
  int Paid() const;

  void Awake() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  void OnToggle();
  void OnOffer();
};
