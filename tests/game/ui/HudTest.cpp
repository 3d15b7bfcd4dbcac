#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/graphics/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/Callouts.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/ProgressStrip.h"
#include "game/ui/UIManager.h"
#include "game/ui/WalletShow.h"

namespace {

// The racer, the UI manager and the spawner as data only: their objects stay inactive, so
// none of them runs; the HUD reads their fields as it reads the real ones.
struct HudFixture : ::testing::Test {
  hr::Engine engine;
  PlayerSystem* racer = dormant<PlayerSystem>("Racer");
  UIManager* ui = dormant<UIManager>("UI");
  EnemySpawner* spawner = dormant<EnemySpawner>("Spawner");

  template <class T>
  static T* dormant(const char* name) {
    hr::GameObject* go = hr::GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
  }
  static hr::RectTransform* ui_(const char* name, hr::Transform* parent = nullptr) {
    auto* rt = hr::GameObject::Create(name)->AddComponent<hr::RectTransform>();
    if (parent) rt->SetParent(parent, false);
    return rt;
  }
  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

TEST_F(HudFixture, TheCoinCounterTicksUpToTheRaceMoneyWithAPopPerCoin) {
  hr::RectTransform* root = ui_("Coins");
  auto* counter = root->gameObject()->AddComponent<CoinCounter>();
  counter->text = ui_("Number", root)->gameObject()->AddComponent<hr::Text>();
  counter->pop = root;
  counter->ui = ui;
  frames(2);
  EXPECT_EQ(counter->text->text, "0");
  EXPECT_FLOAT_EQ(root->localScale().x, 1.f) << "no coin, no pop";

  ui->curLevelWinMoneyNum = 10;  // a coin
  frames(1);
  EXPECT_LT(counter->Shown(), 10) << "it counts up, it does not jump";
  frames(5);
  EXPECT_GT(root->localScale().x, 1.1f) << "popping";
  frames(30);
  EXPECT_EQ(counter->text->text, "10");
  EXPECT_FLOAT_EQ(root->localScale().x, 1.f) << "the pop is over";

  ui->curLevelWinMoneyNum = 250;  // a long run of coins at once is caught up within a second
  frames(60);
  EXPECT_EQ(counter->text->text, "250");
}

TEST_F(HudFixture, TheReadyScreensWalletShowsTheStoredTotalAndFollowsIt) {
  ui->allMoneyNum = 2147483647;  // the largest total still fits as a number
  hr::RectTransform* root = ui_("Wallet");
  auto* wallet = root->gameObject()->AddComponent<WalletShow>();
  wallet->text = ui_("Number", root)->gameObject()->AddComponent<hr::Text>();
  wallet->ui = ui;
  frames(1);
  EXPECT_EQ(wallet->text->text, "2147483647");
  ui->allMoneyNum = 1950;  // paid elsewhere (a claim) while it shows
  frames(1);
  EXPECT_EQ(wallet->text->text, "1950");
}

TEST_F(HudFixture, TheStripPlacesTheRacerAndTheLivingOpponentsInTheirColours) {
  hr::RectTransform* bar = ui_("Strip");
  auto* strip = bar->gameObject()->AddComponent<ProgressStrip>();
  strip->bar = bar;
  strip->racerMark = ui_("Racer", bar);
  strip->dotRoot = ui_("Dots", bar);
  strip->racer = racer;
  strip->spawner = spawner;
  strip->startIndex = 4;
  strip->finishIndex = 604;
  spawner->allMats = {std::make_shared<hr::Material>(), std::make_shared<hr::Material>()};
  spawner->allMats[1]->color = hr::Color(0.1f, 0.1f, 0.1f, 0.5f);

  struct Place {
    int index;
    float fraction;
  };
  for (Place p : {Place{4, 0.f}, Place{304, 0.5f}, Place{604, 1.f}, Place{0, 0.f}, Place{900, 1.f}})
    EXPECT_FLOAT_EQ(strip->Fraction(p.index), p.fraction) << p.index;

  hr::Transform* root = hr::GameObject::Create("Enemies")->transform();
  spawner->enemyRoot = root;
  auto opponent = [&](int index, EnemyType type, bool dead) {
    hr::GameObject* go = hr::GameObject::Create("Enemy");
    go->transform()->SetParent(root, false);
    auto* e = go->AddComponent<Enemy>();
    e->set_enabled(false);  // data only
    e->curWayIndex = index;
    e->enemyType = type;
    e->isDie = dead;
    return e;
  };
  opponent(154, EnemyType::Black, false);
  opponent(454, EnemyType::Blue, false);
  opponent(300, EnemyType::Blue, true);                                    // knocked out: off the strip
  opponent(-1, EnemyType::Blue, false);                                    // not yet on the track
  hr::GameObject::Create("Scenery")->transform()->SetParent(root, false);  // no Enemy on it
  racer->curWayIndex = 154;
  frames(1);
  EXPECT_FLOAT_EQ(strip->racerMark->anchorMin().y, 0.25f);
  ASSERT_EQ(strip->VisibleDots(), 2);
  const auto& dots = strip->Dots();
  EXPECT_FLOAT_EQ(dots[0]->rectTransform()->anchorMin().y, 0.25f);
  EXPECT_FLOAT_EQ(dots[0]->color.r, 0.1f);
  EXPECT_FLOAT_EQ(dots[0]->color.a, 1.f) << "a dot is solid whatever its material's alpha";
  EXPECT_FLOAT_EQ(dots[1]->rectTransform()->anchorMin().y, 0.75f);

  // An opponent gone from the field takes its dot with it; the dot object is kept for later.
  hr::Destroy(root->GetChild(0)->gameObject());
  frames(2);  // destroyed at the end of the first
  EXPECT_EQ(strip->VisibleDots(), 1);
  EXPECT_FALSE(dots[1]->gameObject()->activeSelf());
}

TEST_F(HudFixture, CalloutsNameEachBoostJumpFlipAndKnockOutAndGoWithinASecond) {
  hr::RectTransform* root = ui_("Callouts");
  auto* c = root->gameObject()->AddComponent<Callouts>();
  c->text = ui_("Word", root)->gameObject()->AddComponent<hr::Text>();
  c->racer = racer;
  c->spawner = spawner;
  frames(1);
  EXPECT_EQ(c->Current(), "");
  EXPECT_FALSE(c->text->gameObject()->activeSelf());

  struct Event {
    const char* word;
    bool PlayerSystem::*flag;  // the racer's flag that starts it (null: a knock-out)
  };
  const Event events[] = {{"BOOST!", &PlayerSystem::inAccelerate},
                          {"JUMP!", &PlayerSystem::inJump},
                          {"JUMP!", &PlayerSystem::getJump},
                          {"FLIP!", &PlayerSystem::inFlip},
                          {"KNOCK-OUT!", nullptr}};
  for (const Event& e : events) {
    if (e.flag)
      racer->*e.flag = true;
    else
      ++spawner->allBeHitNum;
    frames(1);
    EXPECT_EQ(c->Current(), e.word);
    EXPECT_EQ(c->text->text, e.word);
    EXPECT_TRUE(c->text->gameObject()->activeSelf());
    frames(20);
    EXPECT_EQ(c->Current(), e.word) << "still on while the flag stays: said once, when it starts";
    frames(40);
    EXPECT_EQ(c->Current(), "") << e.word << " gone within a second";
    EXPECT_FALSE(c->text->gameObject()->activeSelf());
    if (e.flag) racer->*e.flag = false;
    frames(1);
  }
  // A jump track sets both flags at once: one word.
  racer->getJump = racer->inJump = true;
  frames(1);
  EXPECT_EQ(c->Current(), "JUMP!");
  EXPECT_LT(c->Age(), 0.02f);

  // Knock-outs (the counter already counts them) never cover the racer's own word...
  ++spawner->allBeHitNum;
  frames(1);
  EXPECT_EQ(c->Current(), "JUMP!");
  frames(60);
  // ...and a streak under one word grows the word without keeping it on longer.
  ++spawner->allBeHitNum;
  frames(10);
  spawner->allBeHitNum += 2;
  frames(1);
  EXPECT_EQ(c->Current(), "TRIPLE KNOCK-OUT!");
  // A knock-out every tenth of a second for two seconds: each word still goes in time, and
  // the next knock-out after it starts afresh.
  int fresh = 0;
  for (int f = 0; f < 120; ++f) {
    if (f % 6 == 0) ++spawner->allBeHitNum;
    frames(1);
    if (c->Current().empty()) continue;
    EXPECT_LT(c->Age(), c->showTime);
    fresh += c->Current() == "KNOCK-OUT!" && c->Age() < 0.02f;
  }
  EXPECT_GE(fresh, 1);
}

}  // namespace
