#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"

namespace {

struct UIFixture : ::testing::Test {
  hr::Engine engine;

  static hr::GameObject* node(const char* name, hr::Transform* parent = nullptr) {
    hr::GameObject* go = hr::GameObject::Create(name);
    go->AddComponent<hr::RectTransform>()->SetParent(parent, false);
    return go;
  }
  static hr::Button* settingButton(const char* name) {
    hr::GameObject* b = node(name);
    node("Off", b->transform());
    node("On", b->transform());
    return b->AddComponent<hr::Button>();
  }
  // A UI manager wired as the scene wires it: fields set before it wakes.
  UIManager* make() {
    hr::GameObject* go = hr::GameObject::Create("UIManager");
    go->SetActive(false);
    auto* ui = go->AddComponent<UIManager>();
    ui->buzzBtn = settingButton("Buzz");
    ui->soundBtn = settingButton("Sound");
    ui->gameRankText = node("Rank")->AddComponent<hr::Text>();
    ui->gameRankIcon = node("RankIcon")->AddComponent<hr::Image>();
    for (int i = 0; i < 4; ++i) ui->rankIcons.push_back(hr::Texture::Solid(hr::Color(0.2f * i, 0, 0)));
    ui->rankColorLow = hr::Color(0.5f, 0.5f, 0.5f);
    ui->rankColorHigh = hr::Color(1, 0.8f, 0);
    ui->killTransform = node("Kill")->transform();
    ui->killNumText = ui->killTransform->gameObject()->AddComponent<hr::Text>();
    go->SetActive(true);
    return ui;
  }
  static bool shown(hr::Button* b, int child) { return b->transform()->GetChild(child)->gameObject()->activeSelf(); }
};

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

TEST_F(UIFixture, RankTextSuffixIconAndColour) {
  UIManager* ui = make();
  engine.frame(0.02);
  EXPECT_EQ(ui->gameRankText->text, "");  // nothing before the first report
  struct Case {
    int rank;
    const char* text;
    size_t icon;
  };
  for (Case c : {Case{1, "1st", 0}, Case{2, "2nd", 1}, Case{3, "3rd", 2}, Case{4, "4th", 3}, Case{8, "8th", 3},
                 Case{11, "11th", 3}, Case{12, "12th", 3}, Case{13, "13th", 3}}) {
    ui->UpdateGameRankShow(c.rank);
    engine.frame(0.02);
    EXPECT_EQ(ui->gameRankText->text, c.text);
    EXPECT_EQ(ui->gameRankIcon->sprite, ui->rankIcons[c.icon]);
    EXPECT_EQ(ui->gameRankText->color, c.rank > 3 ? ui->rankColorLow : ui->rankColorHigh);
  }
}

TEST_F(UIFixture, TheKnockOutCounterStaysUntilOneAndAHalfSecondsAfterTheLatest) {
  UIManager* ui = make();
  auto run = [&](float s) {
    for (float t = 0; t < s - 1e-4f; t += 0.02f) engine.frame(0.02);
  };
  ui->UpdateKillNumShow(1);
  run(1.f);
  ui->UpdateKillNumShow(2);
  run(1.f);
  EXPECT_TRUE(ui->killTransform->gameObject()->activeSelf());
  EXPECT_EQ(ui->killNumText->text, "2");
  run(0.6f);
  EXPECT_FALSE(ui->killTransform->gameObject()->activeSelf());
  EXPECT_EQ(ui->killTimerId, -1);
  ui->UpdateKillNumShow(3);  // again after it hid itself, with nothing else pending
  EXPECT_TRUE(ui->killTransform->gameObject()->activeSelf());
  run(1.6f);
  EXPECT_FALSE(ui->killTransform->gameObject()->activeSelf());
}

}  // namespace
