/*
 * Drives the race's panels through UIManager on a headless engine and checks what a player would
 * see. A test opens a panel, runs a frame, then reads the elements or taps the middle of a button,
 * so input takes the same route as a real finger. The last test measures laid-out text against the
 * elements that hold it. Stored values are read back from the engine's preferences.
 */
#include <gtest/gtest.h>

#include "../scene/RaceScene.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Callouts.h"
#include "game/ui/UIManager.h"

namespace {

// The base constructor loads the scene before ui is initialised, so UIManager::S() is asked only
// once the scene is there.
struct RaceCanvasTest : RaceScene {
  UIManager* ui = UIManager::S();
  // Looks at the whole chain of parents: a panel that is itself active still counts as hidden
  // under an inactive parent. A null transform counts as hidden too.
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
  // The reward and its multiplier are set before the panel opens, in place of figures from a
  // finished race.
  ui->curLevelWinMoneyNum = 40;
  ui->curLevelWinMoneyMulti = 3;
  ui->Change2WinPanel();
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(shown(ui->winPanel));
  EXPECT_FALSE(shown(ui->mainPanel));
  tap(centreOf(ui->winClaimBtn));
  EXPECT_FALSE(ui->winClaimBtn->interactable);
  // The claim pays 40 * 3 = 120. The exact match also relies on the stored total starting at 0 in
  // this engine.
  EXPECT_EQ(engine.prefs().GetInt("AllMoney"), 120);

  ui->Change2FailPanel();
  engine.frame(1.0 / 60.0);
  EXPECT_TRUE(shown(ui->failPanel));
  tap(centreOf(ui->loseAgainBtn));
  EXPECT_FALSE(ui->loseAgainBtn->interactable);
  // The change of scene may take some frames after the tap, so up to 30 are run, half a second,
  // stopping as soon as the new scene is active.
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
  // Switched off, the sound is stored as 2, not 0, so code that reads this key must not treat it
  // as a plain boolean.
  EXPECT_EQ(engine.prefs().GetInt("Sound"), 2);
  // The taps on the buttons did not start the race.
  EXPECT_TRUE(shown(ui->readyTrans));
}

// Ranks reach the forties with the full field, and the knock-out words are long: each stays
// inside its place (the rank on its medal, the word on the screen) at a size still readable.
TEST_F(RaceCanvasTest, LongRanksAndWordsFitTheirPlaces) {
  ui->Change2GamePanel();
  hr::Text* rank = ui->gameRankText;
  auto* medal = dynamic_cast<hr::RectTransform*>(ui->gameRankIcon->transform());
  // rect() leaves out the element's own scale, so it is multiplied in. A medal 100 wide at scale
  // 1.5 covers 150, and the rank may then take at most 127.5 of it.
  const float medalWidth = medal->rect().width * medal->localScale().x;
  for (int r : {1, 3, 9, 10, 23, 45}) {
    ui->UpdateGameRankShow(r);
    engine.frame(1.0 / 60.0);
    hr::TextLayout l = rank->layout();
    EXPECT_LE(l.width, medalWidth * 0.85f) << rank->text;
    // Without a lower bound on the size, text shrunk until unreadable would pass the width check.
    EXPECT_GE(l.fontSize, 24.f) << rank->text;
  }

  auto* callouts = hr::FindObjectOfType<Callouts>();
  ASSERT_TRUE(callouts && callouts->text);
  callouts->Say(Callouts::KnockOutWord(4));
  engine.frame(1.0 / 60.0);
  hr::Text* word = callouts->text;
  auto corners = word->rectTransform()->worldCorners();
  // Corners 0 and 2 are diagonal opposites, so their x values are the left and right edges of the
  // text's box. The box must lie on the screen and, checked next, the word inside the box.
  EXPECT_GE(corners[0].x, 0.f);
  EXPECT_LE(corners[2].x, static_cast<float>(engine.screenWidth()));
  EXPECT_LE(word->layout().width, word->rectTransform()->rect().width) << word->text;

  // The win panel's rank, on its own medal.
  auto* winMedal = dynamic_cast<hr::RectTransform*>(ui->winRankIcon->transform());
  for (int r : {1, 23, 45}) {
    // The rank is set first and the panel opened again on each pass, so that its text is filled
    // from the new number.
    ui->gameRankNum = r;
    ui->Change2WinPanel();
    engine.frame(1.0 / 60.0);
    EXPECT_LE(ui->winRankText->layout().width, winMedal->rect().width * winMedal->localScale().x * 0.85f)
        << ui->winRankText->text;
  }
}

}  // namespace
