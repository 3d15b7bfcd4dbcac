#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace hr {
class Text;
}
class UIManager;

// The stored money total on the ready screen, so a player sees it grow from race to race
// (the panels show it only at the end of a race). Follows UIManager's allMoneyNum.
class WalletShow : public hr::Behaviour {
  HR_COMPONENT(WalletShow)

 public:
  hr::Ref<hr::Text> text;
  hr::Ref<UIManager> ui;

  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  int shown_ = -1;
};
