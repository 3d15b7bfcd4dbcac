/*
 * Switches the race's panels and fills in the rank, knock-outs, speed, money and settings they
 * show. Other code pushes values in: the speed bar and the rank text follow stored numbers in the
 * frame Update, while the panel switches act at once. Money and the two settings are read from the
 * preferences in Awake, before the first refresh of the buttons, and go back through Save.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/timer/Timer.h"
#include "game/opponents/EnemySpawner.h"
#include "game/ui/SoundManager.h"

using Korvane::Game::Timer;

namespace {
void setShown(hr::Transform* t, bool shown) {
  if (t) t->gameObject()->SetActive(shown);
}
// Does nothing when the button has too few children: child 1 needs a count of at least 2.
void setChildShown(hr::Button* b, int child, bool shown) {
  if (b && b->transform()->childCount() > child) b->transform()->GetChild(child)->gameObject()->SetActive(shown);
}
}  // namespace

// The listener holds a Ref and tests it on each click rather than keeping a bare this, so it does
// not call into a manager that is gone.
void UIManager::wire(hr::Button* b, void (UIManager::*fn)()) {
  if (!b) return;
  hr::Ref<UIManager> self(this);
  b->onClick.AddListener([self, fn] {
    if (self) (self.get()->*fn)();
  });
}

void UIManager::Awake() {
  rearStrArr = {"st", "nd", "rd", "th"};
  readPrefs();
  wire(buzzBtn, &UIManager::OnBuzzBtnClick);
  wire(soundBtn, &UIManager::OnSoundBtnClick);
  wire(winLosebtn, &UIManager::OnLoseBtnClick);
  wire(winClaimBtn, &UIManager::OnClaimBtnClick);
  wire(loseReviveBtn, &UIManager::OnReviveBtnClick);
  wire(loseAgainBtn, &UIManager::OnAgainBtnClick);
  UpdateSettingAndShow();
}

// A key that is absent leaves the field as it was, so a first run keeps the defaults. For the two
// settings 1 means on and any other stored number means off.
void UIManager::readPrefs() {
  if (hr::PlayerPrefs::HasKey("AllMoney")) allMoneyNum = hr::PlayerPrefs::GetInt("AllMoney");
  if (hr::PlayerPrefs::HasKey("Buzz")) buzzOn = hr::PlayerPrefs::GetInt("Buzz") == 1;
  if (hr::PlayerPrefs::HasKey("Sound")) soundOn = hr::PlayerPrefs::GetInt("Sound") == 1;
}

void UIManager::ReadStored() {
  readPrefs();
  UpdateSettingAndShow();
}

void UIManager::Start() { SoundManager::S()->PlayBgmMain(); }

void UIManager::Update() {
  if (speedProgress)
    speedProgress->fillAmount =
        hr::Mathf::Lerp(speedProgress->fillAmount, speedProgressValue, 2.f * hr::Time::deltaTime());
  if (gameRankNum >= 1 && gameRankText) gameRankText->text = std::to_string(gameRankNum) + rearStr;
}

// Sets the icon and also rearStr, which the in-race text and the win panel share. Rank 2 takes
// icon 1 and "nd"; rank 22 takes icon 3, the one for 4 and on, but still "nd"; rank 12 is a teen
// and takes "th". Both callers pass 1 or more.
void UIManager::showRank(hr::Image* icon, int rank) {
  size_t i = rank > 3 ? 3 : static_cast<size_t>(rank - 1);
  // The field runs to dozens of racers: 21st, 22nd and 23rd read right, 11th to 13th stay "th".
  int last = rank % 10;
  bool teen = rank % 100 >= 11 && rank % 100 <= 13;
  rearStr = rearStrArr[teen || last < 1 || last > 3 ? 3 : static_cast<size_t>(last - 1)];
  if (icon && i < rankIcons.size()) {
    icon->sprite = rankIcons[i];
    icon->SetNativeSize();
  }
}

// Stores the rank and sets icon, suffix and colour; the number itself is written by the next
// Update. Places 1 to 3 get the high colour.
void UIManager::UpdateGameRankShow(int _rankNum) {
  if (_rankNum < 1) return;  // the racer always reports 1 or more
  gameRankNum = _rankNum;
  showRank(gameRankIcon, _rankNum);
  if (gameRankText) gameRankText->color = _rankNum > 3 ? rankColorLow : rankColorHigh;
}

void UIManager::UpdateKillNumShow(int num) {
  // The earlier hide is cancelled so that it cannot cut the new count short: knock-outs at 0 s and
  // 1 s hide the panel at 2.5 s, not at 1.5 s. An id of -1 means no hide is pending.
  if (killTimerId >= 0) {
    Timer::S()->Stop(killTimerId);
    killTimerId = -1;
  }
  if (killNumText) killNumText->text = std::to_string(num);
  setShown(killTransform, true);
  hr::Ref<UIManager> self(this);
  killTimerId = Timer::S()->DelayCall(
      1.5f,
      [self] {
        if (!self) return;
        setShown(self->killTransform, false);
        self->killTimerId = -1;
      },
      gameObject());
}

void UIManager::UpdateSpeedProgressValue(float _t) { speedProgressValue = _t; }

void UIManager::Change2GamePanel() {
  setShown(mainPanel, true);
  setShown(readyTrans, false);
  setShown(gameTrans, true);
  setShown(winPanel, false);
}

void UIManager::Change2WinPanel() {
  setShown(mainPanel, false);
  setShown(readyTrans, false);
  setShown(gameTrans, false);
  // Filled in before the panel is activated, so it does not open with old figures.
  UpdateWinPanelShow();
  setShown(winPanel, true);
}

void UIManager::Change2FailPanel() {
  setShown(mainPanel, false);
  setShown(readyTrans, false);
  setShown(gameTrans, false);
  setShown(winPanel, false);
  UpdateLosePanelShow();
  setShown(failPanel, true);
}

void UIManager::UpdateWinPanelShow() {
  // Must come before the rank text below, which reads the rearStr that showRank sets.
  if (gameRankNum >= 1) showRank(winRankIcon, gameRankNum);
  if (winRankText) winRankText->text = std::to_string(gameRankNum) + rearStr;
  // Copied once here, so later changes to the spawner's count leave the shown result alone.
  winHitNum = EnemySpawner::S()->allBeHitNum;
  if (winHitText) winHitText->text = std::to_string(winHitNum);
  if (winAllMoneyText) winAllMoneyText->text = std::to_string(allMoneyNum);
  if (winGetMoneyText) winGetMoneyText->text = std::to_string(curLevelWinMoneyNum);
  if (winClaimText) winClaimText->text = "X" + std::to_string(curLevelWinMoneyMulti);
}

void UIManager::UpdateLosePanelShow() {
  if (loseAllMoneyText) loseAllMoneyText->text = std::to_string(allMoneyNum);
}

// Child 1 and child 0 are set to opposite states, so one look shows at a time. The music source is
// told as well, so callers change soundOn first.
void UIManager::UpdateSettingAndShow() {
  setChildShown(buzzBtn, 1, buzzOn);
  setChildShown(buzzBtn, 0, !buzzOn);
  setChildShown(soundBtn, 1, soundOn);
  setChildShown(soundBtn, 0, !soundOn);
  SoundManager::S()->UpdateBgmSourceOn();
}

void UIManager::OnBuzzBtnClick() {
  buzzOn = !buzzOn;
  UpdateSettingAndShow();
  Save();
}

void UIManager::OnSoundBtnClick() {
  soundOn = !soundOn;
  UpdateSettingAndShow();
  Save();
  hr::Debug::LogError(soundOn ? "True" : "False");
}

// Both buttons are locked before the load begins, so another tap on either cannot ask for a second
// one.
void UIManager::OnAgainBtnClick() {
  if (loseAgainBtn) loseAgainBtn->interactable = false;
  if (loseReviveBtn) loseReviveBtn->interactable = false;
  hr::SceneManager::LoadSceneAsync("LoadScene");
}

// Reviving takes the same path as starting again: it loads LoadScene and does not resume the race.
void UIManager::OnReviveBtnClick() { OnAgainBtnClick(); }

// Writes all three values each time, so a tap on a setting also stores the money total held here.
// Off is stored as 2, which readPrefs takes as not 1.
void UIManager::Save() {
  hr::PlayerPrefs::SetInt("AllMoney", allMoneyNum);
  hr::PlayerPrefs::SetInt("Buzz", buzzOn ? 1 : 2);
  hr::PlayerPrefs::SetInt("Sound", soundOn ? 1 : 2);
  hr::PlayerPrefs::Save();
}

// rearStrArr is not handed to the visitor: Awake fills it, and showRank needs it filled to find a
// suffix.
void UIManager::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("mainPanel", mainPanel);
  v("readyTrans", readyTrans);
  v("gameTrans", gameTrans);
  v("winPanel", winPanel);
  v("failPanel", failPanel);
  v("buzzBtn", buzzBtn);
  v("soundBtn", soundBtn);
  v("buzzOn", buzzOn);
  v("soundOn", soundOn);
  v("gameRankIcon", gameRankIcon);
  v("gameRankText", gameRankText);
  v("rankIcons", rankIcons);
  v("rankColorLow", rankColorLow);
  v("rankColorHigh", rankColorHigh);
  v("speedProgress", speedProgress);
  v("killTransform", killTransform);
  v("killNumText", killNumText);
  v("winAllMoneyText", winAllMoneyText);
  v("winRankIcon", winRankIcon);
  v("winRankText", winRankText);
  v("winHitText", winHitText);
  v("winGetMoneyText", winGetMoneyText);
  v("winClaimText", winClaimText);
  v("winClaimBtn", winClaimBtn);
  v("winLosebtn", winLosebtn);
  v("winMoneyFly", winMoneyFly);
  v("winMoneyFlyOrigin", winMoneyFlyOrigin);
  v("loseReviveBtn", loseReviveBtn);
  v("loseAgainBtn", loseAgainBtn);
  v("loseAllMoneyText", loseAllMoneyText);
  v("speedProgressValue", speedProgressValue);
  v("gameRankNum", gameRankNum);
  v("rearStr", rearStr);
  v("curLevelWinMoneyNum", curLevelWinMoneyNum);
  v("allMoneyNum", allMoneyNum);
  v("curLevelWinMoneyMulti", curLevelWinMoneyMulti);
  v("killTimerId", killTimerId);
}
