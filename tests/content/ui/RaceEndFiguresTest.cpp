#include <gtest/gtest.h>

#include "../scene/RaceScene.h"
#include "content/run/RunHooks.h"
#include "engine/ui/Text.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/UIManager.h"

namespace {

struct RaceEndFiguresTest : RaceScene {
  UIManager* ui = UIManager::S();
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
  }
};

// Wrecks behind the open win panel go on knocking others out: the result says what the
// panel shows.
TEST_F(RaceEndFiguresTest, TheResultTakesTheWinPanelsKnockOuts) {
  EnemySpawner* s = EnemySpawner::S();
  s->allBeHitNum = 25;
  ui->Change2WinPanel();
  s->allBeHitNum = 40;
  frames(1);
  EXPECT_EQ(ui->winHitText->text, "25");
  auto race = hr::RunHooks::of(engine).race(engine);
  ASSERT_TRUE(race);
  EXPECT_EQ(race->knockouts, 25);
}

// The money icons burst in a holder drawn under the rank and the figures, near the total.
TEST_F(RaceEndFiguresTest, TheCoinBurstPassesUnderTheRankAndTheFigures) {
  ui->curLevelWinMoneyNum = 40;
  ui->Change2WinPanel();
  frames(1);
  tap(centreOf(ui->winClaimBtn));
  ASSERT_TRUE(ui->winMoneyBurst);
  hr::Transform* win = ui->winPanel;
  const int burst = ui->winMoneyBurst->GetSiblingIndex();
  for (const char* figure : {"RankIcon", "RankText", "Stats"})
    EXPECT_LT(burst, win->Find(figure)->GetSiblingIndex()) << figure;
  EXPECT_GT(ui->winMoneyBurst->childCount(), 0) << "the icons fly from the holder";
}

// On the ready screen nobody leads yet: no crown comes and goes in the first frames.
TEST_F(RaceEndFiguresTest, NoCrownBeforeTheRace) {
  PlayerSystem* p = engine.findObjectOfType<PlayerSystem>();
  ASSERT_TRUE(p->huangguan);
  for (int i = 0; i < 30; ++i) {
    EXPECT_FALSE(p->huangguan->activeSelf()) << "frame " << i;
    frames(1);
  }
}

}  // namespace
