#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/replay/ReplayFile.h"

class PlayerSystem;

// A translucent racer on the path of a recorded race. It waits where the recorded racer
// waited, sets off when the player does, and is where the recorded racer was as many
// physics steps after its own start (between two recorded steps where the step lengths
// differ). It touches nothing in the race: no collider, no random draw, nothing any other
// component reads; the ready screen's setting ("Ghost" in the preferences: 1 shown, 2 not,
// none shown) only hides it.
class GhostRacer : public hr::Behaviour {
  HR_COMPONENT(GhostRacer)

 public:
  std::shared_ptr<const hr::ReplayRace> race;
  float recordedDt = 0.02f;      // the physics step it was recorded with
  hr::Ref<PlayerSystem> player;  // whose start it waits for
  hr::Ref<hr::Transform> look;   // the shown part, hidden by the setting
  bool always = false;           // shown whatever the setting says

  // Where the ghost is `since` seconds of physics after the player's first moving step began
  // (negative: not yet off).
  hr::ReplayPose PoseAt(double since) const;

  void FixedUpdate() override;
  void LateUpdate() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  bool started_ = false;
  double startTime_ = 0.0;
};
