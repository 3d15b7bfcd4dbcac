// The win panel's pay-out: the two money buttons, the flying icons and the counted total.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

using hr::Ease;
using hr::Tween;
using hr::Vector3;

namespace {

// World position of a canvas element with its layout brought up to date first: a panel
// shown this frame has not been laid out yet.
Vector3 laidOutPosition(hr::GameObject* go) {
  if (auto* rt = dynamic_cast<hr::RectTransform*>(go->transform())) rt->syncChain();
  return go->transform()->position();
}

}  // namespace

int SaturatedMoney(long long total) { return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)); }

void UIManager::OnClaimBtnClick() { payOut(30); }

void UIManager::OnLoseBtnClick() { payOut(20); }

void UIManager::payOut(int icons) {
  if (winClaimBtn) winClaimBtn->interactable = false;
  if (winLosebtn) winLosebtn->interactable = false;
  if (paid_) return;
  paid_ = true;
  for (int i = 0; i < icons; ++i) FlyDimond();
  long long amount = static_cast<long long>(curLevelWinMoneyNum) * curLevelWinMoneyMulti;
  TweenDimondValue(SaturatedMoney(allMoneyNum + amount), nullptr);
}

void UIManager::TweenDimondValue(int maxNum, std::function<void()>) {
  auto shown = std::make_shared<int>(allMoneyNum);
  // Stored before anything moves, so quitting during the animation keeps the money.
  allMoneyNum = maxNum;
  Save();
  const bool paysSomething = static_cast<long long>(curLevelWinMoneyNum) * curLevelWinMoneyMulti != 0;
  hr::Ref<UIManager> self(this);
  Tween::To<int>([shown] { return *shown; }, [shown](int v) { *shown = v; }, maxNum, 0.6f)
      .SetDelay(paysSomething ? 1.f : 0.f)
      .SetTarget(this)
      .OnUpdate([self, shown] {
        if (self && self->winAllMoneyText) self->winAllMoneyText->text = std::to_string(*shown);
      })
      .OnComplete([self] {
        if (!self) return;
        Tween::DelayedCall(0.2f, [] { hr::SceneManager::LoadSceneAsync("LoadScene"); }).SetTarget(self.get());
      });
}

void UIManager::FlyDimond() {
  if (!winMoneyFly) return;
  hr::GameObject* copy = hr::Instantiate(winMoneyFly, winMoneyBurst ? winMoneyBurst.get() : transform());
  hr::Transform* t = copy->transform();
  if (winMoneyFlyOrigin) t->set_position(laidOutPosition(winMoneyFlyOrigin));
  t->set_localScale(Vector3::zero());
  Tween::Scale(t, 1.f, 0.3f).SetEase(Ease::OutBack);

  // The burst point is in the parent's space: the icons spread around this object's origin.
  hr::Vector2 p = hr::Random::insideUnitCircle();
  float burst = hr::Random::Range(0.4f, 0.5f);
  hr::Ref<hr::Transform> icon(t);
  hr::Ref<hr::GameObject> target = winMoneyFly;
  const float r = winMoneyBurstRadius;
  Tween::LocalMove(t, Vector3(r * p.x, r * p.y, 0.f), burst).SetEase(Ease::OutSine).OnComplete([icon, target] {
    if (!icon || !target) return;
    float wait = hr::Random::Range(0.1f, 0.2f);
    float flight = hr::Random::Range(0.5f, 1.f);
    Tween::Move(icon, laidOutPosition(target), flight).SetEase(Ease::OutQuart).SetDelay(wait).OnComplete([icon] {
      // Hidden, not destroyed: the next scene load clears it.
      if (icon) icon->gameObject()->SetActive(false);
    });
  });
}

void UIManager::AddMoneyNum(int num) {
  allMoneyNum = SaturatedMoney(static_cast<long long>(allMoneyNum) + num);
  Save();
}
