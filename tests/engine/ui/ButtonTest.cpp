/*
 * Feeds synthetic pointer events and shortcuts through the engine's input and UI module and checks
 * which buttons click, how they are tinted and in which frame a click takes effect. ButtonScene
 * sets up the canvas with two buttons whose listeners count clicks, and play() sends events
 * through it frame by frame. The table test builds a new ButtonScene for each case, while the
 * Buttons fixture inherits one so that the other tests can use its members directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiModule.h"

namespace hr::test {
namespace {

struct Ev {
  PointerEvent::Kind kind;
  Vector2 p;
};

// Two buttons on an unscaled 1280x720 canvas: A at 100..300, B at 400..600 (both y 100..300).
struct ButtonScene {
  ButtonScene() : ui(1280, 720, false) {
    ui.engine.addModule<UiModule>(ui.engine);
    a = makeButton("A", 100, 300, clicksA);
    b = makeButton("B", 400, 600, clicksB);
  }

  Button* makeButton(const std::string& name, float x0, float x1, int& counter) {
    // The button sits on the image's object, so the image is both the area the pointer hits and
    // the graphic that gets tinted.
    Image* img = ui.image(name, nullptr, x0, 100, x1, 300);
    auto* btn = img->gameObject()->AddComponent<Button>();
    // Without a fade the tint is at its goal by the next frame; with one, the tint test would read
    // a colour on the way.
    btn->colors.fadeDuration = 0;
    // The listener keeps a reference to a member of the scene, so a ButtonScene must not be copied
    // or moved once built.
    btn->onClick.AddListener([&counter] { ++counter; });
    return btn;
  }

  // One pointer event per frame, as a finger would send them; then one quiet frame.
  void play(const std::vector<Ev>& evs, const std::function<void()>& afterFirst = {}) {
    for (const Ev& e : evs) {
      PointerEvent pe;
      pe.kind = e.kind;
      pe.touch = true;
      pe.position = e.p;
      ui.engine.input().push(pe);
      ui.engine.frame(1.0 / 60);
      // Compares addresses, not values, so the hook runs once, after the frame that handled the
      // first event, even if a later event is equal to it.
      if (afterFirst && &e == &evs.front()) afterFirst();
    }
    // With an empty list this is the only frame, which is how play({}) lets a changed setting take
    // effect.
    ui.engine.frame(1.0 / 60);
  }

  UiScene ui;
  Button* a = nullptr;
  Button* b = nullptr;
  int clicksA = 0, clicksB = 0;
};

class Buttons : public ::testing::Test, public ButtonScene {};

constexpr auto D = PointerEvent::Down;
constexpr auto M = PointerEvent::Move;
constexpr auto U = PointerEvent::Up;

TEST(ButtonClicks, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
  struct Case {
    const char* name;
    std::function<void(ButtonScene&)> setup;
    std::function<void(ButtonScene&)> afterFirst;
    std::vector<Ev> events;
    int wantA, wantB;
  };
  // A click is decided by where the press and the release land, not by the path between: dragging
  // from A through empty canvas and back still counts, while releasing on B counts for neither
  // button.
  const Case cases[] = {
      {"press and release on A", {}, {}, {{D, {200, 200}}, {U, {200, 200}}}, 1, 0},
      {"drag off and back", {}, {}, {{D, {200, 200}}, {M, {700, 200}}, {M, {210, 210}}, {U, {210, 210}}}, 1, 0},
      {"press A, release on B", {}, {}, {{D, {200, 200}}, {M, {500, 200}}, {U, {500, 200}}}, 0, 0},
      {"press outside, release on A", {}, {}, {{D, {50, 50}}, {M, {200, 200}}, {U, {200, 200}}}, 0, 0},
      {"not interactable",
       [](ButtonScene& t) { t.a->interactable = false; },
       {},
       {{D, {200, 200}}, {U, {200, 200}}},
       0,
       0},
      {"made non-interactable while held",
       {},
       [](ButtonScene& t) { t.a->interactable = false; },
       {{D, {200, 200}}, {M, {201, 200}}, {U, {200, 200}}},
       0,
       0},
      {"group not interactable",
       [](ButtonScene& t) { t.a->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
       {},
       {{D, {200, 200}}, {U, {200, 200}}},
       0,
       0},
      {"covered by an image",
       [](ButtonScene& t) { t.ui.image("Cover", nullptr, 0, 0, 1280, 720); },
       {},
       {{D, {200, 200}}, {U, {200, 200}}},
       0,
       0},
      {"covered by a non-target image",
       [](ButtonScene& t) { t.ui.image("Cover", nullptr, 0, 0, 1280, 720)->raycastTarget = false; },
       {},
       {{D, {200, 200}}, {U, {200, 200}}},
       1,
       0},
      {"click on a child of the button",
       [](ButtonScene& t) { t.ui.image("Label", t.b->transform(), 450, 150, 550, 250); },
       {},
       {{D, {500, 200}}, {U, {500, 200}}},
       0,
       1},
  };
  // A new scene each time, so counters, covers and interactable flags do not carry over from one
  // case to the next.
  for (const Case& c : cases) {
    ButtonScene t;
    if (c.setup) c.setup(t);
    // The empty function has to be told apart here: a lambda wrapped around it would look set to
    // play(), and calling the empty one inside would throw.
    t.play(c.events, c.afterFirst ? std::function<void()>([&] { c.afterFirst(t); }) : std::function<void()>());
    EXPECT_EQ(t.clicksA, c.wantA) << c.name;
    EXPECT_EQ(t.clicksB, c.wantB) << c.name;
  }
}

TEST_F(Buttons, TintShowsPressedHighlightedAndDisabledLooks) {
  Image* img = a->GetComponent<Image>();
  img->color = Color(1, 0, 0, 1);
  a->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  a->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
  a->colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);

  // A press with no release: the button is still held during the quiet frame, when the tint is
  // read.
  play({{D, {200, 200}}});
  EXPECT_EQ(img->tint(), a->colors.pressedColor);
  play({{U, {200, 200}}});
  EXPECT_EQ(img->tint(), a->colors.highlightedColor);  // the pointer still rests on it
  a->interactable = false;
  play({});
  EXPECT_EQ(img->tint(), a->colors.disabledColor);
  EXPECT_EQ(img->color, Color(1, 0, 0, 1));  // the graphic's own colour is left alone
}

TEST_F(Buttons, ListenersCanBeRemovedAndClickHandlersMayChangeThem) {
  a->onClick.RemoveAllListeners();
  int calls = 0;
  a->onClick.AddListener([&] {
    ++calls;
    a->onClick.RemoveAllListeners();  // safe mid-invoke
  });
  play({{D, {200, 200}}, {U, {200, 200}}});
  // The first click removed the listener that was handling it, so this one finds none and the
  // count stays at 1.
  play({{D, {200, 200}}, {U, {200, 200}}});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clicksA, 0);
}

// Notes each Update with the frame it ran in.
class FrameLog : public Behaviour {
  HR_COMPONENT(FrameLog)
 public:
  // Must be set before the first Update, which writes through it without a check.
  std::vector<std::string>* journal = nullptr;
  void Update() override { journal->push_back("Update " + std::to_string(Time::frameCount())); }
};

// A click comes in the input part of its frame, before Update, so what it asks for lands in
// that same frame: the object it destroys runs no further Update, the scene it loads is up.
TEST_F(Buttons, WhatAClickDoesLandsInItsOwnFrame) {
  std::vector<std::string> j;
  ui.engine.scenes().add("Next", [](Engine&) {});
  GameObject* target = GameObject::Create("Target");
  target->AddComponent<FrameLog>()->journal = &j;
  // Follows the object's life, turning false once it is destroyed, which the plain pointer could
  // not show.
  Ref<GameObject> alive(target);
  a->onClick.AddListener([&] {
    j.push_back("click " + std::to_string(Time::frameCount()));
    Destroy(target);
  });
  b->onClick.AddListener([&] { ui.engine.loadScene("Next"); });

  PointerEvent press{PointerEvent::Down, true, 0, {200, 200}};
  ui.engine.input().push(press);
  ui.engine.frame(1.0 / 60);
  PointerEvent release = press;
  release.kind = PointerEvent::Up;
  ui.engine.input().push(release);
  // Read before the frame runs: the count is expected to move on outside the span between click
  // and Update, so both should report this number.
  const std::string frame = std::to_string(Time::frameCount());
  ui.engine.frame(1.0 / 60);
  EXPECT_FALSE(alive);
  ASSERT_GE(j.size(), 2u);
  // Destroy() waits for the end of the frame, so the target still gets the Update that follows the
  // click, and that entry comes last.
  EXPECT_EQ(j[j.size() - 2], "click " + frame);
  EXPECT_EQ(j.back(), "Update " + frame);  // its last

  press.position = release.position = {500, 200};
  ui.engine.input().push(press);
  ui.engine.frame(1.0 / 60);
  ui.engine.input().push(release);
  ui.engine.frame(1.0 / 60);
  EXPECT_EQ(ui.engine.activeScene().name, "Next");
}

TEST_F(Buttons, AShortcutPressesTheFirstInteractableButtonThatTakesIt) {
  auto* mod = ui.engine.module<UiModule>();
  // Both buttons take T; A was made first in the scene's constructor, so it wins while it is
  // active.
  a->shortcuts = {"T", "PadY"};
  b->shortcuts = {"T"};
  mod->shortcut("T");
  ui.engine.frame(1.0 / 60);
  EXPECT_EQ(clicksA, 1);  // the one made first
  EXPECT_EQ(clicksB, 0);
  // A away: the key goes to the other button that takes it; a name none takes does nothing.
  a->gameObject()->SetActive(false);
  mod->shortcut("T");
  mod->shortcut("Return");
  // A alone takes PadY, and A is inactive, so this must not end up as a second click on B.
  mod->shortcut("PadY");
  ui.engine.frame(1.0 / 60);
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
}

}  // namespace
}  // namespace hr::test
