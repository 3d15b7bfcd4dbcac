/*
 * Checks which images a screen point hits, in which order, and how screen points map into a rect's
 * local space. The Raycast fixture builds three canvases with overlapping images, and its tests
 * compare the names returned for a point, frontmost first, after switching parts off or scaling
 * them away. The last test works on a single rect and covers scale, rotation, pivot and transforms
 * that cannot be inverted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiEventSystem.h"

namespace hr::test {
namespace {

std::vector<std::string> namesAt(Vector2 p) {
  std::vector<std::string> out;
  for (GameObject* go : UiEventSystem::RaycastAll(p)) out.push_back(go->name());
  return out;
}

using Names = std::vector<std::string>;

// Unscaled 1280x720 canvas: image coordinates are screen pixels.
class Raycast : public ::testing::Test {
 protected:
  // The ui member is built before this body runs, so the engine and the main canvas already exist
  // when the extra canvases are made.
  Raycast() : ui(1280, 720, false) {
    // A canvas created first but sorted above the main one.
    GameObject* topGo = GameObject::Create("TopCanvas");
    auto* top = topGo->AddComponent<Canvas>();
    top->sortingOrder = 1;
    topCanvas = top;
    GameObject* underGo = GameObject::Create("UnderCanvas");
    // Sorting order decides here, not creation order: this canvas is made after the others yet
    // lies behind them.
    underGo->AddComponent<Canvas>()->sortingOrder = -1;

    ui.image("Under", underGo->transform(), 0, 0, 1280, 720);
    Image* panel = ui.image("Panel", nullptr, 0, 0, 1280, 720);
    Image* a = ui.image("A", panel->transform(), 100, 100, 300, 300);
    ui.image("AChild", a->transform(), 150, 150, 250, 250);
    ui.image("B", panel->transform(), 200, 200, 400, 400);
    // Hidden and Decor cover the whole panel and come after A and B, so either would show up ahead
    // of B if it were wrongly hit.
    ui.image("Hidden", panel->transform(), 0, 0, 1280, 720)->gameObject()->SetActive(false);
    ui.image("Decor", panel->transform(), 0, 0, 1280, 720)->raycastTarget = false;
    Image* faded = ui.image("Faded", panel->transform(), 600, 0, 1280, 720);
    auto* group = faded->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // Ghost has no group of its own; it must be passed over because of the one on its parent.
    ui.image("Ghost", faded->transform(), 600, 0, 1280, 720);
    ui.image("Top", topGo->transform(), 200, 200, 250, 250);
  }
  UiScene ui;
  Canvas* topCanvas = nullptr;
};

// Later siblings come before earlier ones with their whole subtree, and children before their
// parent. At (220, 220) B therefore precedes AChild, although AChild is nested deeper.
TEST_F(Raycast, FrontmostFirstAcrossSiblingsChildrenAndCanvases) {
  struct Case {
    Vector2 p;
    Names want;
  } cases[] = {
      {{220, 220}, {"Top", "B", "AChild", "A", "Panel", "Under"}},
      {{120, 120}, {"A", "Panel", "Under"}},
      {{350, 350}, {"B", "Panel", "Under"}},
      {{300, 300}, {"B", "A", "Panel", "Under"}},  // edges count
      {{900, 500}, {"Panel", "Under"}},            // group without raycast blocking: neither it nor its child
      {{1300, 500}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(namesAt(c.p), c.want) << c.p.x << "," << c.p.y;
}

TEST_F(Raycast, DisabledCanvasOrGraphicIsNotHit) {
  topCanvas->set_enabled(false);
  GameObject::Find("B")->GetComponent<Image>()->set_enabled(false);
  EXPECT_EQ(namesAt({220, 220}), (Names{"AChild", "A", "Panel", "Under"}));
}

TEST_F(Raycast, ScaledToNothingIsNotHit) {
  // A zero scale leaves no area and no inverse to map the point back; unscaled, B would come first
  // here.
  GameObject::Find("B")->transform()->set_localScale({0, 0, 0});
  EXPECT_EQ(namesAt({350, 350}), (Names{"Panel", "Under"}));
}

TEST(RectTransformUtility, ScreenPointToLocalPointThroughScaleRotationAndPivot) {
  UiScene ui(540, 960);  // scale 0.75
  // With the pivot at its lower-left corner, the 100 unit rect covers 75 pixels each way: 270 to
  // 345 across and 480 to 555 up.
  RectTransform* rt = ui.rect("r", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}});
  // The pivot sits at the screen centre (270, 480); 30 pixels are 40 canvas units.
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {300, 510}, nullptr, local));
  EXPECT_NEAR(local.x, 40.f, 1e-3f);
  EXPECT_NEAR(local.y, 40.f, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {345, 555}));  // far corner
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {346, 500}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {269, 500}));

  // Turned 90 degrees: screen right is the rect's local -y.
  rt->set_localEulerAngles({0, 0, 90});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {300, 480}, local));
  EXPECT_NEAR(local.x, 0.f, 1e-3f);
  EXPECT_NEAR(local.y, -40.f, 1e-3f);

  // A zero x scale cannot be undone, so the conversion reports failure, as it does for a null
  // rect.
  rt->set_localScale({0, 1, 1});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {300, 480}, local));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(nullptr, {300, 480}, local));
}

}  // namespace
}  // namespace hr::test
