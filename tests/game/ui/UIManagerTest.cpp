/*
 * Checks the manager from outside: a test stores preferences, calls make(), presses buttons or
 * reports ranks and knock-outs, runs frames where time matters, and reads the widgets. Preferences
 * last for the whole test, so a second make() plays the part of the next start of the game.
 */
#include <gtest/gtest.h>

#include <string>

#include "UIFixture.h"
#include "game/opponents/EnemySpawner.h"

namespace {

TEST_F(UIFixture, FirstStartHasNoMoneyAndBothSettingsOn) {
  UIManager* ui = make();
  EXPECT_EQ(ui->allMoneyNum, 0);
  EXPECT_TRUE(ui->buzzOn);
  EXPECT_TRUE(ui->soundOn);
  EXPECT_TRUE(shown(ui->soundBtn, 1));
  EXPECT_FALSE(shown(ui->soundBtn, 0));
}

TEST_F(UIFixture, SettingsAreStoredAsOneAndTwoAndReadBack) {
  hr::PlayerPrefs::SetInt("AllMoney", 120);
  UIManager* ui = make();
  // One press turns sound from its default on to off, which is stored as 2; Buzz reads 1 although
  // nobody pressed it.
  ui->soundBtn->Press();
  EXPECT_EQ(hr::PlayerPrefs::GetInt("Sound"), 2);
  EXPECT_EQ(hr::PlayerPrefs::GetInt("Buzz"), 1);
  EXPECT_EQ(hr::PlayerPrefs::GetInt("AllMoney"), 120);
  EXPECT_TRUE(shown(ui->soundBtn, 0));
  UIManager* next = make();
  EXPECT_FALSE(next->soundOn);
  EXPECT_TRUE(next->buzzOn);
  EXPECT_EQ(next->allMoneyNum, 120);
}

// Only a stored 1 means on; any other value reads as off, and a missing key as on.
TEST_F(UIFixture, ASettingStoredAsAnythingButOneReadsAsOff) {
  for (int stored : {0, 2, 3, -1}) {
    SCOPED_TRACE(stored);
    // Sound stays at 1 in each pass, to show that a bad Buzz value does not affect the other
    // setting.
    hr::PlayerPrefs::SetInt("Buzz", stored);
    hr::PlayerPrefs::SetInt("Sound", 1);
    UIManager* ui = make();
    EXPECT_FALSE(ui->buzzOn);
    EXPECT_TRUE(shown(ui->buzzBtn, 0));
    EXPECT_TRUE(ui->soundOn);
  }
}

TEST_F(UIFixture, RankTextSuffixIconAndColour) {
  UIManager* ui = make();
  engine.frame(0.02);
  EXPECT_EQ(ui->gameRankText->text, "");  // nothing before the first report
  struct Case {
    int rank;
    const char* text;
    size_t icon;
  };
  // The suffix follows the last digit, except that numbers ending in 11 to 13 take "th": 21 gives
  // "21st" and 101 "101st", but 111 gives "111th". The icon index is the rank less one, capped at
  // 3, so rank 8 uses icon 3.
  for (Case c : {Case{1, "1st", 0}, Case{2, "2nd", 1}, Case{3, "3rd", 2}, Case{4, "4th", 3}, Case{8, "8th", 3},
                 Case{11, "11th", 3}, Case{12, "12th", 3}, Case{13, "13th", 3}, Case{21, "21st", 3},
                 Case{22, "22nd", 3}, Case{23, "23rd", 3}, Case{30, "30th", 3}, Case{111, "111th", 3},
                 Case{112, "112th", 3}, Case{101, "101st", 3}}) {
    ui->UpdateGameRankShow(c.rank);
    engine.frame(0.02);
    EXPECT_EQ(ui->gameRankText->text, c.text);
    EXPECT_EQ(ui->gameRankIcon->sprite, ui->rankIcons[c.icon]);
    EXPECT_EQ(ui->gameRankText->color, c.rank > 3 ? ui->rankColorLow : ui->rankColorHigh);
  }
}

// Reports come at 0 s and 1 s. The check at 2 s lies past 1.5 s, when the first would have hidden
// the counter, so the second must have restarted the wait. That one ends at 2.5 s, before the
// check at 2.6 s.
TEST_F(UIFixture, TheKnockOutCounterStaysUntilOneAndAHalfSecondsAfterTheLatest) {
  UIManager* ui = make();
  ui->UpdateKillNumShow(1);
  run(1.f);
  ui->UpdateKillNumShow(2);
  run(1.f);
  EXPECT_TRUE(ui->killTransform->gameObject()->activeSelf());
  EXPECT_EQ(ui->killNumText->text, "2");
  run(0.6f);
  EXPECT_FALSE(ui->killTransform->gameObject()->activeSelf());
  // -1 marks that no hide is pending.
  EXPECT_EQ(ui->killTimerId, -1);
  ui->UpdateKillNumShow(3);  // again after it hid itself, with nothing else pending
  EXPECT_TRUE(ui->killTransform->gameObject()->activeSelf());
  run(1.6f);
  EXPECT_FALSE(ui->killTransform->gameObject()->activeSelf());
}

TEST_F(UIFixture, PanelSwitchesShowOneScreenAtATime) {
  UIManager* ui = make();
  EXPECT_TRUE(shown(ui->readyTrans));
  ui->Change2GamePanel();
  EXPECT_TRUE(shown(ui->gameTrans));
  EXPECT_FALSE(shown(ui->readyTrans));
  EXPECT_FALSE(shown(ui->winPanel));
  ui->Change2WinPanel();
  // Checks the parent of both Ready and Game, so neither can show behind the win screen.
  EXPECT_FALSE(shown(ui->mainPanel));
  EXPECT_TRUE(shown(ui->winPanel));
  ui->Change2FailPanel();
  EXPECT_FALSE(shown(ui->winPanel));
  EXPECT_TRUE(shown(ui->failPanel));
}

TEST_F(UIFixture, WinPanelShowsRankKnockOutsRaceMoneyMultiplierAndTheOldTotal) {
  hr::PlayerPrefs::SetInt("AllMoney", 1234);
  UIManager* ui = make();
  // The win screen takes its knock-out count from the spawner; UpdateKillNumShow is not called in
  // this test.
  EnemySpawner::S()->allBeHitNum = 3;
  // No frame runs before the panel opens, so the rank must reach it without waiting for an update.
  ui->UpdateGameRankShow(12);
  ui->curLevelWinMoneyNum = 70;
  ui->Change2WinPanel();
  EXPECT_EQ(ui->winRankText->text, "12th");
  EXPECT_EQ(ui->winRankIcon->sprite, ui->rankIcons[3]);
  EXPECT_EQ(ui->winHitText->text, "3");
  EXPECT_EQ(ui->winGetMoneyText->text, "70");
  EXPECT_EQ(ui->winClaimText->text, "X1");  // no board decided a multiplier
  // The 70 won is shown separately and not yet added: the total reads 1234, not 1304.
  EXPECT_EQ(ui->winAllMoneyText->text, "1234");
  ui->Change2FailPanel();
  EXPECT_EQ(ui->loseAllMoneyText->text, "1234");
}

TEST_F(UIFixture, ReviveAndAgainBothReloadOnceWithTheStoredTotal) {
  for (bool revive : {true, false}) {
    SCOPED_TRACE(revive ? "revive" : "again");
    // Both passes share one fixture, so the count from the first must be cleared.
    loads = 0;
    hr::PlayerPrefs::SetInt("AllMoney", 40);
    UIManager* ui = make();
    ui->Change2FailPanel();
    (revive ? ui->loseReviveBtn : ui->loseAgainBtn)->Press();
    EXPECT_FALSE(ui->loseReviveBtn->interactable);
    EXPECT_FALSE(ui->loseAgainBtn->interactable);
    ui->loseAgainBtn->Press();  // disabled: no second load
    // Five frames give the load time to happen, and a wrongly requested second one time to show up
    // in the count.
    run(0.1f);
    EXPECT_EQ(loads, 1);
    // Read from the file, not from memory, so the total must have been saved by the time of the
    // reload.
    EXPECT_EQ(storedMoney(), 40);
  }
}

}  // namespace
