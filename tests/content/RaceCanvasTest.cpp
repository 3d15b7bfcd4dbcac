/*
 * Exercises the race scene's interface through its UIManager: first that the references are filled
 * and the win and fail panels start hidden, then taps at the buttons' centres and their effect on
 * panels, stored values and the active scene. The fixture builds on RaceScene, and each panel
 * change is followed by a frame before the tap.
 */
#include <gtest/gtest.h>

#include "RaceScene.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace {

struct RaceCanvasTest : RaceScene {
  // Initialised right after the RaceScene base is constructed, so S() has to find the manager by
  // then.
  UIManager* ui = UIManager::S();
  // Asks for the whole hierarchy, so a panel under a hidden parent counts as hidden; a null
  // transform does too.
  static bool shown(hr::Transform* t) { return t && t->gameObject()->activeInHierarchy(); }
};

TEST_F(RaceCanvasTest, EveryScreenAndButtonIsWired) {
  ASSERT_TRUE(ui);
  for (hr::Transform* t : {ui->mainPanel.get(), ui->readyTrans.get(), ui->gameTrans.get(), ui->winPanel.get(),
                           ui->failPanel.get(), ui->killTransform.get()})
    EXPECT_TRUE(t);
  for (hr::Button* b : {ui->buzzBtn.get(), ui->soundBtn.get(), ui->winClaimBtn.get(), ui->winLosebtn.get(),
                        ui->loseReviveBtn.get(), ui->loseAgainBtn.get()})
    EXPECT_TRUE(b);
  for (hr::Text* t :
       {ui->gameRankText.get(), ui->killNumText.get(), ui->winAllMoneyText.get(), ui->winRankText.get(),
        ui->winHitText.get(), ui->winGetMoneyText.get(), ui->winClaimText.get(), ui->loseAllMoneyText.get()})
    EXPECT_TRUE(t);
  EXPECT_TRUE(ui->winMoneyFly && ui->winMoneyFlyOrigin && ui->winRankIcon && ui->speedProgress);
  EXPECT_EQ(ui->rankIcons.size(), 4u);
  EXPECT_TRUE(shown(ui->readyTrans));
  EXPECT_FALSE(shown(ui->winPanel));
  EXPECT_FALSE(shown(ui->failPanel));
}

// A person's taps on the real panels: nothing covers the buttons, and each does its job.
TEST_F(RaceCanvasTest, TappingClaimOnTheWinPanelPaysAndTappingAgainReloads) {
  // Set by hand in place of a finished race: 40 * 3 = 120 is what AllMoney must hold after the
  // claim.
  ui->curLevelWinMoneyNum = 40;
  ui->curLevelWinMoneyMulti = 3;
  ui->Change2WinPanel();
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(shown(ui->winPanel));
  EXPECT_FALSE(shown(ui->mainPanel));
  tap(centreOf(ui->winClaimBtn));
  EXPECT_FALSE(ui->winClaimBtn->interactable);
  EXPECT_EQ(engine.prefs().GetInt("AllMoney"), 120);

  ui->Change2FailPanel();
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(shown(ui->failPanel));
  tap(centreOf(ui->loseAgainBtn));
  EXPECT_FALSE(ui->loseAgainBtn->interactable);
  // The scene change need not be immediate: up to 30 frames, half a second of game time, may pass,
  // and the loop ends as soon as LoadScene is active.
  for (int i = 0; i < 30 && engine.activeScene().name != "LoadScene"; ++i) engine.frame(1.0 / 60.0);
  EXPECT_EQ(engine.activeScene().name, "LoadScene");
}

TEST_F(RaceCanvasTest, TappingTheSettingButtonsSwitchesTheirLooks) {
  engine.frame(1.0 / 60.0);
  for (hr::Button* b : {ui->soundBtn.get(), ui->buzzBtn.get()}) {
    tap(centreOf(b));
    EXPECT_TRUE(b->transform()->GetChild(0)->gameObject()->activeSelf());   // off look
    EXPECT_FALSE(b->transform()->GetChild(1)->gameObject()->activeSelf());  // on look
  }
  EXPECT_FALSE(ui->soundOn);
  EXPECT_FALSE(ui->buzzOn);
  // Off is stored as 2, not as 0.
  EXPECT_EQ(engine.prefs().GetInt("Sound"), 2);
  // The taps on the buttons did not start the race.
  EXPECT_TRUE(shown(ui->readyTrans));
}

}  // namespace
