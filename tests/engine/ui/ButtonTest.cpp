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
    Image* img = ui.image(name, nullptr, x0, 100, x1, 300);
    auto* btn = img->gameObject()->AddComponent<Button>();
    btn->colors.fadeDuration = 0;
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
      if (afterFirst && &e == &evs.front()) afterFirst();
    }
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
  for (const Case& c : cases) {
    ButtonScene t;
    if (c.setup) c.setup(t);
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
  play({{D, {200, 200}}, {U, {200, 200}}});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clicksA, 0);
}

}  // namespace
}  // namespace hr::test
