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
// "JUMP!" off a jump track or pad, "FLIP!" off a flip pad, and "KNOCK-OUT!" when opponents
// are knocked out ("DOUBLE KNOCK-OUT!" and on for more while it shows). It grows in, fades
// and is gone within `showTime`. A newer word replaces it, except that knock-outs, which the
// knock-out counter already counts, never cover the racer's own moves nor keep their word
// on longer. It watches the racer's flags and the spawner's knock-out count, changing
// neither.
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
  // The knock-out word for a streak of `n` while one word shows.
  static std::string KnockOutWord(int n);

  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  std::string current_;
  float age_ = 0.f;
  bool boost_ = false, jumpTrack_ = false, jump_ = false, flip_ = false;
  int knockouts_ = 0;
  int streak_ = 0;  // knock-outs under the word showing now (0: it is not a knock-out word)
};
