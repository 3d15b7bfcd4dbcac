#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}
class PlayerSystem;
class ProgressStrip;

// The lose panel's line under its title, true to how far down the track the racer got:
// "so close" only near the finish. Written each time the panel opens.
class LoseWords : public hr::Behaviour {
  HR_COMPONENT(LoseWords)

 public:
  hr::Ref<hr::Text> text;
  hr::Ref<PlayerSystem> racer;
  hr::Ref<ProgressStrip> strip;  // how far along the track a waypoint lies

  // The words for a race ended at `fraction` (0 start, 1 finish) of the track.
  static std::string For(float fraction);

  void OnEnable() override;
  void visit(hr::FieldVisitor& v) override;
};
