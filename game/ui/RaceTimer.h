#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}
class PlayerSystem;

// The race timer of the in-race display: game seconds from the start to the finish line (or
// to the racer's death), counted in the physics steps the racer races, so a pause or the slow
// motion of a traffic zone counts as the game lives it. It stops at the line and keeps the
// race's time for the win panel.
class RaceTimer : public hr::Behaviour {
  HR_COMPONENT(RaceTimer)

 public:
  hr::Ref<PlayerSystem> racer;
  hr::Ref<hr::Text> text;

  double seconds() const { return seconds_; }
  // "0:07.4", "1:02.0": minutes, seconds and tenths, as the display shows it.
  static std::string Format(double seconds);

  void FixedUpdate() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  double seconds_ = 0.0;
  int shownTenths_ = -1;
};
