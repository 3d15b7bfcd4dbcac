#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The other control scheme: the finger steers by the half of the screen it holds (left half
// left, right half right, a narrow band in the middle straight on), and holding speeds up as
// with the stick. It sends the racer the stick's own messages, "SetSpeedType" and "SetDir",
// and replaces the stick while enabled.
class HalvesSteer : public hr::Behaviour {
  HR_COMPONENT(HalvesSteer)

 public:
  hr::Ref<hr::Transform> player;
  float middle = 0.16f;  // width of the straight-on band, a fraction of the screen
  float turn = 0.8f;     // how hard a half steers, as a stick pushed that far sideways

  // The steering of a finger `x` (0 left edge, 1 right edge) across the screen: -1, 0 or 1.
  int Side(float x) const;

  void Update() override;
  void OnDisable() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  void send(int side, bool held);
  bool held_ = false;
};
