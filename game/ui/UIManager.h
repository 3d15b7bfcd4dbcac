#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/math/Color.h"
#include "framework/singleton/TMonoSingleton.h"

namespace hr {
class Button;
class Image;
class Text;
}  // namespace hr

// Owns the screens of the race (ready, in-race, win, lose), the two settings and the money
// total in the preferences store. It decides nothing about the race: the racer and the
// opponents tell it what to show. Its win panel pays the race out: money icons fly into the
// total, which is stored at once and counted up before the next race loads.
class UIManager : public Korvane::Game::TMonoSingleton<UIManager> {
  HR_COMPONENT(UIManager)

 public:
  hr::Ref<hr::Transform> mainPanel;
  hr::Ref<hr::Transform> readyTrans;
  hr::Ref<hr::Transform> gameTrans;
  hr::Ref<hr::Transform> winPanel;
  hr::Ref<hr::Transform> failPanel;
  hr::Ref<hr::Button> buzzBtn;  // child 0: "off" look, child 1: "on" look
  hr::Ref<hr::Button> soundBtn;
  bool buzzOn = true;
  bool soundOn = true;
  hr::Ref<hr::Image> gameRankIcon;
  hr::Ref<hr::Text> gameRankText;
  std::vector<std::shared_ptr<hr::Texture>> rankIcons;  // places 1, 2, 3, and 4 on
  hr::Color rankColorLow;
  hr::Color rankColorHigh;
  hr::Ref<hr::Image> speedProgress;
  hr::Ref<hr::Transform> killTransform;
  hr::Ref<hr::Text> killNumText;
  hr::Ref<hr::Text> winAllMoneyText;
  hr::Ref<hr::Image> winRankIcon;
  hr::Ref<hr::Text> winRankText;
  hr::Ref<hr::Text> winHitText;
  hr::Ref<hr::Text> winGetMoneyText;
  hr::Ref<hr::Text> winClaimText;
  hr::Ref<hr::Button> winClaimBtn;
  hr::Ref<hr::Button> winLosebtn;
  hr::Ref<hr::GameObject> winMoneyFly;
  hr::Ref<hr::GameObject> winMoneyFlyOrigin;
  // Where the flying icons burst, and how far: the scene may give a holder of its own, drawn
  // under the win panel's figures (none: around this object, 200 units).
  hr::Ref<hr::Transform> winMoneyBurst;
  float winMoneyBurstRadius = 200.f;
  hr::Ref<hr::Button> loseReviveBtn;
  hr::Ref<hr::Button> loseAgainBtn;
  hr::Ref<hr::Text> loseAllMoneyText;
  float speedProgressValue = 0.f;
  int gameRankNum = -1;
  std::array<std::string, 4> rearStrArr;
  std::string rearStr;
  int curLevelWinMoneyNum = 0;
  int allMoneyNum = 0;
  int curLevelWinMoneyMulti = 1;
  int killTimerId = -1;
  // The knock-outs the win panel shows, taken as it opens (-1 before): wrecks still flying
  // behind the panel knock others out, and the race's result must say what the player saw.
  int winHitNum = -1;

  void Change2GamePanel();
  void Change2WinPanel();
  void Change2FailPanel();
  void UpdateGameRankShow(int _rankNum);
  void UpdateKillNumShow(int num);
  void UpdateSpeedProgressValue(float _t);
  void UpdateSettingAndShow();
  void OnBuzzBtnClick();
  void OnSoundBtnClick();
  void OnReviveBtnClick();
  void OnAgainBtnClick();
  // The win panel's two buttons: both pay the race's money times the multiplier, once;
  // Claim launches 30 flying icons, the other 20.
  void OnClaimBtnClick();
  void OnLoseBtnClick();
  // One money icon: bursts out around this object's origin, then flies to `winMoneyFly`.
  void FlyDimond();
  // Stores `maxNum` as the total at once, then counts the shown total up to it and reloads
  // "LoadScene". `_call` is not used.
  void TweenDimondValue(int maxNum, std::function<void()> _call);
  void AddMoneyNum(int num);
  void Save();
  // Takes up the total and settings the preferences hold now, as at creation: for a store
  // refreshed mid-scene with what another game stored (its next Save() must not write back
  // this one's stale total).
  void ReadStored();

  void Awake() override;
  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  void readPrefs();
  void UpdateWinPanelShow();
  void UpdateLosePanelShow();
  void showRank(hr::Image* icon, int rank);
  void payOut(int icons);
  void wire(hr::Button* b, void (UIManager::*fn)());

  bool paid_ = false;  // the race is paid once, whichever button and however many clicks
};

// The money total is a 32-bit number: a sum that would pass either end stops there instead
// of wrapping around.
int SaturatedMoney(long long total);
