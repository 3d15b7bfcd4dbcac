#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}
class EnemySpawner;
class PlayerSystem;

// A short word over the race when something happens to the racer: "BOOST!" on a speed pad,
// "JUMP!" off a jump track or pad, "FLIP!" off a flip pad, "KNOCK-OUT!" when an opponent is
// knocked out. It grows in, fades and is gone within `showTime`; a newer one replaces it. It
// watches the racer's flags and the spawner's knock-out count, changing neither.
class Callouts : public hr::Behaviour {
  HR_COMPONENT(Callouts)

 public:
  hr::Ref<hr::Text> text;
  hr::Ref<PlayerSystem> racer;
  hr::Ref<EnemySpawner> spawner;
  float showTime = 0.8f;

  // The word shown now ("" when none) and for how long it has been.
  const std::string& Current() const { return current_; }
  float Age() const { return age_; }
  void Say(const std::string& word);

  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  std::string current_;
  float age_ = 0.f;
  bool boost_ = false, jumpTrack_ = false, jump_ = false, flip_ = false;
  int knockouts_ = 0;
};
