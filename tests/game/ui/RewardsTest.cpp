#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "UIFixture.h"
#include "engine/math/Vector3.h"

namespace {

using hr::Vector3;

struct RewardsFixture : UIFixture {
  UIManager* ui = nullptr;
  std::vector<std::string> counted;  // the shown total after each frame

  // A won race on a stored total: the win panel is up.
  void win(int total, int coins, int multiplier) {
    hr::PlayerPrefs::SetInt("AllMoney", total);
    ui = make();
    ui->curLevelWinMoneyNum = coins * 10;
    ui->curLevelWinMoneyMulti = multiplier;
    ui->UpdateGameRankShow(2);
    ui->Change2WinPanel();
    engine.frame(0.02);
  }
  // Frames until `seconds` have passed since the click, noting the shown total and whether
  // the next race has started loading.
  float runUntilReload(float limit) {
    for (float t = 0.f; t < limit; t += 0.02f) {
      engine.frame(0.02);
      if (loads > 0) return t + 0.02f;
      counted.push_back(ui->winAllMoneyText->text);
    }
    return -1.f;
  }
  std::vector<hr::GameObject*> icons() const {
    std::vector<hr::GameObject*> out;
    for (hr::Transform* c : ui->transform()->children())
      if (c->gameObject()->name().starts_with("MoneyIcon")) out.push_back(c->gameObject());
    return out;
  }
  // The shown total at a time after the click.
  const std::string& shownAt(float t) const { return counted.at(static_cast<size_t>(t / 0.02f + 0.5f) - 1); }
};

TEST_F(RewardsFixture, SevenCoinsTimesFiveAreStoredAtOnceThenCountedAfterASecond) {
  win(100, 7, 5);
  EXPECT_EQ(ui->winGetMoneyText->text, "70");
  EXPECT_EQ(ui->winClaimText->text, "X5");
  EXPECT_EQ(ui->winAllMoneyText->text, "100");

  ui->winClaimBtn->Press();
  EXPECT_EQ(storedMoney(), 450);  // on disk before a single frame of animation
  EXPECT_EQ(ui->allMoneyNum, 450);
  float reload = runUntilReload(3.f);
  EXPECT_EQ(shownAt(0.98f), "100");  // the count waits a second
  EXPECT_NE(shownAt(1.3f), "100");
  EXPECT_NE(shownAt(1.3f), "450");
  EXPECT_EQ(shownAt(1.64f), "450");  // 0.6 s of counting
  // 0.2 s after the count; each chained step and the load itself start a frame late.
  EXPECT_GE(reload, 1.8f);
  EXPECT_LE(reload, 1.9f);
}

TEST_F(RewardsFixture, NoCoinsCountsAtOnceAndReloadsAfterAboutEightTenths) {
  win(55, 0, 3);
  ui->winClaimBtn->Press();
  EXPECT_EQ(storedMoney(), 55);
  float reload = runUntilReload(3.f);
  EXPECT_EQ(shownAt(0.1f), "55");
  EXPECT_GE(reload, 0.8f);
  EXPECT_LE(reload, 0.9f);
}

TEST_F(RewardsFixture, BothButtonsPayTheSameOnceWithThirtyOrTwentyIcons) {
  struct Case {
    bool claim;
    size_t icons;
  };
  for (Case c : {Case{true, 30}, Case{false, 20}}) {
    SCOPED_TRACE(c.claim ? "claim" : "second button");
    loads = 0;
    win(10, 4, 3);
    hr::Button* first = c.claim ? ui->winClaimBtn : ui->winLosebtn;
    hr::Button* other = c.claim ? ui->winLosebtn : ui->winClaimBtn;
    first->Press();
    EXPECT_FALSE(ui->winClaimBtn->interactable);
    EXPECT_FALSE(ui->winLosebtn->interactable);
    other->Press();
    first->Press();
    ui->OnClaimBtnClick();  // even called straight, the race pays once
    EXPECT_EQ(storedMoney(), 130);
    EXPECT_EQ(icons().size(), c.icons);
    runUntilReload(3.f);
    EXPECT_EQ(loads, 1);
  }
}

TEST_F(RewardsFixture, IconsBurstAroundTheCentreThenLandOnTheCounterAndHide) {
  win(0, 2, 2);
  Vector3 origin = ui->winMoneyFlyOrigin->transform()->position();
  Vector3 counter = ui->winMoneyFly->transform()->position();
  ui->winClaimBtn->Press();
  std::vector<hr::GameObject*> all = icons();
  ASSERT_EQ(all.size(), 30u);
  for (hr::GameObject* i : all) {
    EXPECT_EQ(i->transform()->position(), origin);
    EXPECT_EQ(i->transform()->localScale(), Vector3::zero());
  }
  run(0.52f);  // the burst is over for every icon; the flight waits at least 0.1 s
  for (hr::GameObject* i : all) {
    EXPECT_LE(i->transform()->localPosition().magnitude(), 200.f + 1e-3f);
    EXPECT_NEAR(i->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_TRUE(i->activeSelf());
  }
  run(1.25f);  // the longest path: 0.5 s burst, 0.2 s wait, 1 s flight, and a frame each
  for (hr::GameObject* i : all) {
    EXPECT_FALSE(i->activeSelf());
    EXPECT_LT(Vector3::Distance(i->transform()->position(), counter), 1e-3f);
  }
}

TEST_F(RewardsFixture, APaymentPastTheTopOfTheTotalStopsThere) {
  struct Case {
    int total, coins, multiplier;
  };
  for (Case c : {Case{INT_MAX - 100, 7, 5}, Case{INT_MAX, 1, 1}, Case{5, 100000000, 5}}) {
    SCOPED_TRACE(c.total);
    win(c.total, c.coins, c.multiplier);
    ui->winClaimBtn->Press();
    EXPECT_EQ(storedMoney(), INT_MAX);
  }
  ui->AddMoneyNum(1);
  EXPECT_EQ(ui->allMoneyNum, INT_MAX);
  ui->AddMoneyNum(-10);
  EXPECT_EQ(storedMoney(), INT_MAX - 10);
}

}  // namespace
