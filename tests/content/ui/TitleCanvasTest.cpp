/*
 * Runs the race scene with its title menu up and follows the player's way through it: from the
 * title to the ready screen and the race, and to the settings, help and credits pages and back.
 * Taps go in as pointer events and keys as UI shortcuts, with frames run between them so the scene
 * can react. The settings tests change a row on the page, then look at the component, key binding
 * or stored value it governs. The title and editor options are set before the scene is loaded.
 */
#include <gtest/gtest.h>

#include "content/scene/GameScenes.h"
#include "content/scene/OpponentRig.h"
#include "content/ui/TitleCanvas.h"
#include "engine/anim/CameraShaker.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/camera/Blur.h"
#include "game/camera/CameraCtl.h"
#include "game/opponents/EnemySpawner.h"
#include "game/player/HalvesSteer.h"
#include "game/player/Joystick.h"
#include "game/player/PlayerSystem.h"
#include "game/ui/GameSettings.h"
#include "game/ui/ProgressStrip.h"
#include "game/ui/SettingsPage.h"
#include "game/ui/TitleMenu.h"
#include "game/ui/UIManager.h"

namespace {

// The race scene as a run that opens on the title loads it.
struct TitleTest : ::testing::Test {
  hr::Engine engine;
  TitleMenu* menu = nullptr;
  // The order matters: modules and scenes are registered first, the title is asked for before the
  // load that shows it, and the menu can be looked up only once the scene exists. The closing step
  // gives the new scene its first frame before a test touches it.
  TitleTest() {
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    RegisterGameScenes(engine);
    SetTitleAtLaunch(engine, true);
    engine.loadSceneNow("MainScene");
    menu = engine.findObjectOfType<TitleMenu>();
    step();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60.0);
  }
  // The path starts below the UIManager's transform. The result is null if either the element or
  // its Button is missing.
  hr::Button* button(const std::string& path) {
    hr::Transform* t = engine.findObjectOfType<UIManager>()->transform()->Find(path);
    return t ? t->GetComponent<hr::Button>() : nullptr;
  }
  // Corners 0 and 2 are diagonal opposites, so their average is the centre whatever the element's
  // anchors or pivot.
  static hr::Vector2 centreOf(hr::Component* c) {
    auto k = dynamic_cast<hr::RectTransform*>(c->transform())->worldCorners();
    return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
  }
  // Down and up go in on separate frames, so the press is handled before the release arrives.
  void tap(hr::Vector2 at) {
    engine.input().push({hr::PointerEvent::Down, true, 0, at});
    step();
    engine.input().push({hr::PointerEvent::Up, true, 0, at});
    step();
  }
  PlayerSystem* racer() { return engine.findObjectOfType<PlayerSystem>(); }
  // Opens the page through the menu and runs a frame before looking it up. Tests also call this in
  // the middle of a race to reach a row again.
  SettingsPage* settings() {
    menu->Show("settings");
    step();
    return engine.findObjectOfType<SettingsPage>();
  }
};

TEST_F(TitleTest, OneTapOnRaceReachesTheReadyScreenAndOnlyTheNextTapStarts) {
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Page(), "title");
  UIManager* ui = UIManager::S();
  EXPECT_FALSE(ui->readyTrans->gameObject()->activeSelf()) << "the title stands in for the ready screen";
  // A tap on the title's empty sky starts nothing.
  tap({270, 700});
  EXPECT_FALSE(racer()->startMove);
  EXPECT_TRUE(menu->IsUp());

  tap(centreOf(button("Title/TitlePage/RaceBtn")));
  EXPECT_FALSE(menu->IsUp());
  EXPECT_EQ(menu->Page(), "");
  EXPECT_TRUE(ui->readyTrans->gameObject()->activeInHierarchy());
  EXPECT_FALSE(racer()->startMove) << "RACE leads to the ready screen; the race waits for its own tap";
  // The same point that did nothing under the title now starts the race, which shows that the menu
  // was what held the tap back.
  tap({270, 700});
  EXPECT_TRUE(racer()->startMove);
}

TEST_F(TitleTest, EachEntryOpensItsPageAndBackReturnsAndMenuBringsTheTitleBack) {
  struct Entry {
    const char *button, *page, *object;
  };
  // The page's name and its object's name differ, so each entry carries both: the first is
  // compared with Page(), the second finds the BACK button under the overlay.
  for (Entry e : {Entry{"SettingsEntry", "settings", "SettingsPage"}, Entry{"HelpEntry", "help", "HelpPage"},
                  Entry{"CreditsEntry", "credits", "CreditsPage"}}) {
    tap(centreOf(button(std::string("Title/TitlePage/") + e.button)));
    EXPECT_EQ(menu->Page(), e.page);
    hr::Transform* back = menu->overlay->Find(std::string(e.object) + "/BackBtn");
    ASSERT_TRUE(back) << e.page;
    tap(centreOf(back->GetComponent<hr::Button>()));
    EXPECT_EQ(menu->Page(), "title");
  }
  // Closes the menu directly, since the way through the RACE button has its own test. The ready
  // screen's menu button can then be tapped.
  menu->Race();
  step();
  tap(centreOf(button("MainPanel/ReadyPanel/MenuBtn")));
  EXPECT_EQ(menu->Page(), "title");
  EXPECT_FALSE(racer()->startMove);
}

// Each row changes what it names in the scene at once, and is stored.
TEST_F(TitleTest, SettingsRowsApplyToTheSceneAtOnce) {
  SettingsPage* page = settings();
  ASSERT_TRUE(page);
  PlayerSystem* p = racer();
  auto* shaker = p->cameraCtl->GetComponent<hr::CameraShaker>();
  auto* halves = engine.findObjectOfType<HalvesSteer>();
  auto* stick = engine.findObjectOfType<Joystick>();
  // A reference to the current settings, so the check after Next reads the changed value and not
  // an earlier copy.
  GameSettings& s = GameSettings::Current();

  EXPECT_EQ(page->Value("shake"), "ON");
  ASSERT_TRUE(page->Next("shake"));
  EXPECT_EQ(page->Value("shake"), "OFF");
  // Shake is turned off by setting the shaker's strength to zero, so this is the value to look at,
  // not whether the component is enabled.
  EXPECT_EQ(shaker->strength, 0.f);
  EXPECT_FALSE(s.shake());

  page->Next("blur");
  EXPECT_FALSE(p->cameraCtl->blur->enabled());

  // The two steering components swap: one is enabled and the other disabled. A second Next returns
  // to the stick, so the row has two values.
  page->Next("controls");
  EXPECT_EQ(page->Value("controls"), "TWO HALVES");
  EXPECT_TRUE(halves->enabled());
  EXPECT_FALSE(stick->enabled());
  page->Next("controls");
  EXPECT_FALSE(halves->enabled());
  EXPECT_TRUE(stick->enabled());

  page->Next("marks");
  EXPECT_EQ(EnemySpawner::S()->allSprites, OpponentRig::Markers(true));

  page->Next("stickSide");
  EXPECT_EQ(page->Value("stickSide"), "LEFT");
  EXPECT_EQ(stick->joystickType, JoystickType::FIXED);
  // The sign of x tells the side: negative is left, positive is right. The row's second step must
  // bring the ring back across.
  EXPECT_LT(stick->ring->anchoredPosition().x, 0.f);
  page->Next("stickSide");
  EXPECT_GT(stick->ring->anchoredPosition().x, 0.f);

  // Taken before the change, because the new size is checked as a ratio: a ring 200 wide would
  // become 240. The radius is then compared with half the resized ring, so steering reach must
  // grow with the picture.
  const float before = stick->ring->sizeDelta().x;
  page->Next("stickSize");
  EXPECT_EQ(page->Value("stickSize"), "120%");
  EXPECT_NEAR(stick->ring->sizeDelta().x, before * 1.2f, 0.01f);
  EXPECT_NEAR(stick->radius(), stick->ring->rect().width * 0.5f, 0.01f);

  // The race's own switch, through its own handler: key and meaning unchanged.
  page->Next("sound");
  EXPECT_FALSE(UIManager::S()->soundOn);
  EXPECT_EQ(engine.prefs().GetInt("Sound"), 2);
  EXPECT_EQ(page->Value("sound"), "OFF");
  for (const char* row : {"shake", "blur", "marks"}) page->Next(row);  // back on for the next test's store
}

// The other scheme: holding a side of the screen steers that way and holding speeds up.
TEST_F(TitleTest, TheTwoHalvesSteerByTheSideHeld) {
  settings()->Next("controls");
  menu->Race();
  step();
  tap({270, 700});
  ASSERT_TRUE(racer()->startMove);
  // Each pair is a touch position and the steering sign expected from it: 60 steers left, 480
  // right, and 270, the middle, steers neither way but still counts as a held touch.
  for (auto [x, sign] : {std::pair{60.f, -1.f}, std::pair{480.f, 1.f}, std::pair{270.f, 0.f}}) {
    engine.input().push({hr::PointerEvent::Down, true, 0, {x, 300}});
    step(3);
    // Reduces moveDir.x to -1, 0 or 1, so only the direction is compared and not how strongly the
    // racer steers.
    EXPECT_EQ(racer()->moveDir.x > 0.f ? 1.f : racer()->moveDir.x < 0.f ? -1.f : 0.f, sign) << x;
    EXPECT_TRUE(racer()->KeepTouching());
    engine.input().push({hr::PointerEvent::Up, true, 0, {x, 300}});
    step(2);
  }
  // Steps the row once more to put the steering scheme back as it was.
  settings()->Next("controls");
}

// A key row waits for the next key, which then steers; Escape keeps the old key and presses
// nothing else (not the page's BACK).
TEST_F(TitleTest, AKeyRowTakesTheNextKeyAndTheWindowsKeysFollow) {
  SettingsPage* page = settings();
  auto* ui = engine.module<hr::UiModule>();
  // On a key row Next does not change the value; it leaves the row waiting, and the next shortcut
  // is taken as the new key.
  ASSERT_TRUE(page->Next("keyleft"));
  EXPECT_EQ(page->Waiting(), "keyleft");
  ui->shortcut("J");
  step();
  EXPECT_EQ(page->Waiting(), "");
  EXPECT_EQ(GameSettings::Current().key(GameSettings::Action::Left), "J");
  // The new key must reach the engine's input bindings as well as the settings, since both hold a
  // value for it.
  EXPECT_EQ(engine.input().keyBindings.left, "J");
  EXPECT_EQ(page->Value("keyleft"), "J");

  page->Next("keyleft");
  ui->shortcut("Escape");
  step();
  EXPECT_EQ(GameSettings::Current().key(GameSettings::Action::Left), "J");
  EXPECT_EQ(menu->Page(), "settings") << "the key went to the row, not to BACK";
  // The same key again, now with nothing waiting: the two presses together show that a waiting row
  // takes a key ahead of the page's buttons.
  ui->shortcut("Escape");
  step();
  EXPECT_EQ(menu->Page(), "title") << "with no row waiting, Escape is BACK";

  settings()->Next("padSpeed");
  EXPECT_EQ(engine.input().keyBindings.padSpeed, "b");
}

// A run in a window offers the track editor: choosing it ends the race's run for the
// runner to open the editor.
TEST(TitleEditor, TheEditorEntryEndsTheRunForTheEditor) {
  // Uses its own engine instead of the fixture, whose constructor has already loaded the scene,
  // because the editor must be offered before the load.
  hr::Engine engine;
  hr::PhysicsWorld::of(engine);
  hr::TweenModule::Of(engine);
  engine.addModule<hr::UiModule>(engine);
  RegisterGameScenes(engine);
  SetTitleAtLaunch(engine, true);
  OfferEditor(engine, true);
  engine.loadSceneNow("MainScene");
  engine.frame(1.0 / 60.0);
  hr::Transform* entry = engine.findObjectOfType<UIManager>()->transform()->Find("Title/TitlePage/EditorEntry");
  ASSERT_TRUE(entry);
  EXPECT_FALSE(EditorAsked(engine));
  // Presses the button directly, so this checks what the entry does and not whether a tap can
  // reach it.
  entry->GetComponent<hr::Button>()->Press();
  EXPECT_TRUE(EditorAsked(engine));
  // Two signals are needed: the quit request ends the run, and EditorAsked tells this ending from
  // an ordinary quit.
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
