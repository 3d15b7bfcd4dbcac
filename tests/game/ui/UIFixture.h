/*
 * Builds a UIManager over a hand-made tree of panels, texts and buttons, so that tests can press
 * and read widgets without a scene file. The constructor opens the preferences first, since the
 * manager reads them as it wakes inside make(); a test therefore stores its values before calling
 * make(). Calling make() again gives another manager on the same preferences.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

// A UI manager on a canvas with every screen it drives, wired as the scene wires it, on an
// engine whose preferences live in a scratch file. A "LoadScene" that counts its loads
// stands in for the boot scene.
struct UIFixture : ::testing::Test {
  std::string prefsPath = scratch("prefs.json");
  hr::Engine engine;
  int loads = 0;

  UIFixture() {
    // A file left by an earlier process with the same id would otherwise be read as stored
    // settings.
    std::filesystem::remove(prefsPath);
    engine.prefs().open(prefsPath);
    engine.scenes().add("LoadScene", [this](hr::Engine&) { ++loads; });
  }
  ~UIFixture() override { std::filesystem::remove(prefsPath); }

  // The process id keeps parallel test processes apart and the test name keeps tests within one
  // process apart. Process 4242 running PanelSwitchesShowOneScreenAtATime gets
  // hillrush-ui-4242-PanelSwitchesShowOneScreenAtATime-prefs.json.
  static std::string scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("hillrush-ui-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + name))
        .string();
  }

  static hr::RectTransform* node(const char* name, hr::Transform* parent = nullptr, hr::Vector2 at = {}) {
    hr::GameObject* go = hr::GameObject::Create(name);
    auto* rt = go->AddComponent<hr::RectTransform>();
    rt->SetParent(parent, false);
    rt->set_anchoredPosition(at);
    return rt;
  }
  static hr::Text* text(const char* name, hr::Transform* parent) {
    return node(name, parent)->gameObject()->AddComponent<hr::Text>();
  }
  static hr::Button* button(const char* name, hr::Transform* parent = nullptr) {
    hr::RectTransform* b = node(name, parent);
    b->gameObject()->AddComponent<hr::Image>();
    return b->gameObject()->AddComponent<hr::Button>();
  }
  // Child order matters: Off is index 0 and On is index 1, and the tests look them up by these
  // numbers.
  static hr::Button* settingButton(const char* name, hr::Transform* parent) {
    hr::Button* b = button(name, parent);
    node("Off", b->transform());
    node("On", b->transform());
    return b;
  }
  // Fields set before it wakes, as a scene sets them; the canvas centre is its origin.
  UIManager* make() {
    hr::GameObject* go = hr::GameObject::Create("UIManager");
    // Inactive from here on, so adding UIManager does not wake it while its pointers are still
    // unset.
    go->SetActive(false);
    go->AddComponent<hr::RectTransform>();
    go->AddComponent<hr::Canvas>();
    hr::Transform* root = go->transform();
    auto* ui = go->AddComponent<UIManager>();
    ui->mainPanel = node("Main", root);
    // Ready and Game hang under Main, so hiding Main hides both; Win and Fail are its siblings
    // under the root.
    ui->readyTrans = node("Ready", ui->mainPanel);
    ui->gameTrans = node("Game", ui->mainPanel);
    ui->buzzBtn = settingButton("Buzz", ui->readyTrans);
    ui->soundBtn = settingButton("Sound", ui->readyTrans);
    ui->gameRankText = text("Rank", ui->gameTrans);
    ui->gameRankIcon = node("RankIcon", ui->gameTrans)->gameObject()->AddComponent<hr::Image>();
    // Each icon is a separate texture, so comparing pointers tells which one is shown. Indexes 0
    // to 2 serve ranks 1 to 3, and index 3 all later ranks.
    for (int i = 0; i < 4; ++i) ui->rankIcons.push_back(hr::Texture::Solid(hr::Color(0.2f * i, 0, 0)));
    ui->rankColorLow = hr::Color(0.5f, 0.5f, 0.5f);
    ui->rankColorHigh = hr::Color(1, 0.8f, 0);
    ui->killTransform = node("Kill", ui->gameTrans);
    // The text sits on the same node as killTransform, so deactivating that node hides the number
    // too.
    ui->killNumText = ui->killTransform->gameObject()->AddComponent<hr::Text>();

    hr::RectTransform* win = node("Win", root);
    ui->winPanel = win;
    ui->winRankIcon = node("WinRankIcon", win)->gameObject()->AddComponent<hr::Image>();
    ui->winRankText = text("WinRank", win);
    ui->winHitText = text("WinHit", win);
    ui->winGetMoneyText = text("WinGetMoney", win);
    ui->winClaimText = text("WinClaim", win);
    ui->winAllMoneyText = text("WinAllMoney", win);
    ui->winClaimBtn = button("Claim", win);
    ui->winLosebtn = button("Continue", win);
    ui->winMoneyFly = node("MoneyIcon", win, {250, 500})->gameObject();
    ui->winMoneyFly->AddComponent<hr::Image>();
    ui->winMoneyFlyOrigin = node("MoneyOrigin", win, {0, -300})->gameObject();
    win->gameObject()->SetActive(false);

    hr::RectTransform* fail = node("Fail", root);
    ui->failPanel = fail;
    ui->loseAllMoneyText = text("LoseAllMoney", fail);
    ui->loseReviveBtn = button("Revive", fail);
    ui->loseAgainBtn = button("Again", fail);
    fail->gameObject()->SetActive(false);
    // The manager wakes here, with every field above set; tests read its total and settings right
    // after make(), with no frame in between.
    go->SetActive(true);
    return ui;
  }

  // Reads the child's own flag, so it answers even while a panel above is hidden; the overload
  // below needs every ancestor active as well.
  static bool shown(hr::Button* b, int child) { return b->transform()->GetChild(child)->gameObject()->activeSelf(); }
  static bool shown(hr::Transform* t) { return t->gameObject()->activeInHierarchy(); }
  // The total as a fresh start would read it from the file.
  int storedMoney() const { return hr::PrefsStore(prefsPath).GetInt("AllMoney", -1); }
  // Frames of 0.02 s until `seconds` have passed.
  void run(float seconds) {
    // The small margin absorbs rounding in the repeated additions: run(0.1f) gives five frames,
    // where a sum just under 0.1 could otherwise add a sixth.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) engine.frame(0.02);
  }
};
