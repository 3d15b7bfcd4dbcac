#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}
class UIManager;

// The race's coin money in the corner of the in-race display: it counts up to the money of
// the race (UIManager's curLevelWinMoneyNum, 10 a coin) and pops each time a coin is taken,
// so the player sees every coin land.
class CoinCounter : public hr::Behaviour {
  HR_COMPONENT(CoinCounter)

 public:
  hr::Ref<hr::Text> text;
  hr::Ref<hr::Transform> pop;  // scaled by the pop (the icon and the number)
  hr::Ref<UIManager> ui;
  float countRate = 80.f;  // money a second the number counts up by, at least
  float popTime = 0.25f;   // seconds a pop lasts
  float popScale = 0.35f;  // how much bigger it grows at the height of a pop

  // What it shows now.
  int Shown() const { return static_cast<int>(shown_); }

  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  float shown_ = 0.f;
  int target_ = 0;
  float popAge_ = 1e9f;
};
