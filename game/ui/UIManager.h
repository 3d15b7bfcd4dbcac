#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/math/Color.h"
#include "framework/TMonoSingleton.h"

namespace hr {
class Button;
class Image;
class Text;
}  // namespace hr

// Owns the screens of the race (ready, in-race, win, lose), the two settings and the money
// total in the preferences store. It decides nothing about the race: the racer and the
// opponents tell it what to show. The money hand-out of the win panel is still to come.
class UIManager : public Korvane::Game::TMonoSingleton<UIManager> {
  HR_COMPONENT(UIManager)

 public:
  hr::Ref<hr::Transform> mainPanel;
  hr::Ref<hr::Transform> readyTrans;
  hr::Ref<hr::Transform> gameTrans;
  hr::Ref<hr::Transform> winPanel;
  hr::Ref<hr::Transform> failPanel;
  hr::Ref<hr::Button> buzzBtn;   // child 0: "off" look, child 1: "on" look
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
  // The win panel's two money buttons; the money hand-out is still to come, so for now
  // they store the race's money and start the next race.
  void OnClaimBtnClick();
  void OnLoseBtnClick();
  void Save();

  void Awake() override;
  void Start() override;
  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  void UpdateWinPanelShow();
  void UpdateLosePanelShow();
  void showRank(hr::Image* icon, int rank);
  void wire(hr::Button* b, void (UIManager::*fn)());
};
