/*
 * Checks the static helpers of Util, TransformExtensions and DictionaryExtensions against small
 * worked cases. Tests that need scene objects build their own hr::Engine, and the tree tests share
 * a fixture that sets up one small hierarchy. Random helpers are checked by range and repetition,
 * since their exact results vary. The camera test depends on the order of its calls, because Util
 * keeps its first view measurement in static members.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "framework/util/DictionaryExtensions.h"
#include "framework/util/TransformExtensions.h"
#include "framework/util/Util.h"

using Korvane::Game::Util;

namespace {

// Zero gives an empty string and anything above 3999 is held at 3999. For 1994 the parts are M,
// CM, XC and IV.
TEST(UtilToRoman, Table) {
  const struct {
    uint32_t n;
    const char* roman;
  } cases[] = {{0, ""},           {4, "IV"},           {9, "IX"},           {20, "XX"},
               {1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4000, "MMMCMXCIX"}, {4294967295u, "MMMCMXCIX"}};
  for (const auto& c : cases) EXPECT_EQ(Util::ToRoman(c.n), c.roman) << c.n;
}

TEST(UtilRandom, PicksStayInRangeAndDoNotRepeat) {
  hr::Engine engine;
  const std::vector<int> five{10, 11, 12, 13, 14};

  std::vector<int> all;
  // The output holds indices, not elements. Asking for 5 out of 3 yields each index once, in
  // order.
  Util::GetRandomAmountElementUnRepeat(std::vector<char>{'a', 'b', 'c'}, 5, all);
  EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));

  // Repeated because a single random draw could be free of duplicates by luck.
  for (int round = 0; round < 50; ++round) {
    std::vector<int> idx;
    Util::GetRandomAmountElementUnRepeat(five, 3, idx);
    ASSERT_EQ(idx.size(), 3u);
    EXPECT_TRUE(idx[0] != idx[1] && idx[0] != idx[2] && idx[1] != idx[2]);
    for (int i : idx) EXPECT_TRUE(i >= 0 && i < 5);
  }
  std::vector<int> none;
  Util::GetRandomAmountElementUnRepeat(five, 0, none);
  EXPECT_TRUE(none.empty());

  // A pre-filled list with too few indices left to draw ends instead of spinning forever.
  std::vector<int> prefilled{0, 1, 2, 3};
  // Indices already in the list count as taken, so of the 3 requested only index 4 can still be
  // added.
  Util::GetRandomAmountElementUnRepeat(five, 3, prefilled);
  EXPECT_EQ(prefilled, (std::vector<int>{0, 1, 2, 3, 4}));

  // The -1 is a sentinel: an empty source must leave the output variable untouched.
  int item = -1;
  Util::GetRandomElement(std::vector<int>{}, item);
  EXPECT_EQ(item, -1);
  Util::GetRandomElement(five, item);
  EXPECT_TRUE(item >= 10 && item <= 14);
  // With one element the random pick has a single possible outcome, so the exact value can be
  // checked.
  const int arr[] = {7};
  Util::GetRandomElement(arr, item);
  EXPECT_EQ(item, 7);

  for (int i = 0; i < 100; ++i) {
    // A circle of radius 2 has to fit inside one of radius 5, so its centre may lie at most 5 - 2
    // = 3 from (3, -2). The tolerance covers float rounding.
    hr::Vector2 p = Util::PointOfRandom({3, -2}, 5, 2);
    EXPECT_LE(std::hypot(p.x - 3, p.y + 2), 3.f + 1e-5f);
  }
}

TEST(UtilCircles, RegionAndIntersection) {
  EXPECT_TRUE(Util::IsInRegion(3, 4, 5));  // on the edge
  EXPECT_FALSE(Util::IsInRegion(3, 4.01f, 5));
  // The result is false only while distance plus small radius stays below the big radius: 1 + 1 <
  // 5 here, but 4 + 1 = 5 and 9 + 1 = 10 both give true, even though the last pair does not touch.
  EXPECT_FALSE(Util::IsIntersect({0, 0}, 5, {1, 0}, 1));  // strictly inside
  EXPECT_TRUE(Util::IsIntersect({0, 0}, 5, {4, 0}, 1));   // touching from inside
  EXPECT_TRUE(Util::IsIntersect({0, 0}, 5, {9, 0}, 1));   // outside
}

// Root(tag T) -> [Alpha -> [AlphaKid(tag T)], Beta]
class UtilTreeTest : public ::testing::Test {
 protected:
  // Alpha is attached before Beta, and the expected search orders below rely on that sibling
  // order.
  void SetUp() override {
    root = engine.createObject("Root");
    alpha = engine.createObject("Alpha");
    kid = engine.createObject("AlphaKid");
    beta = engine.createObject("Beta");
    alpha->transform()->SetParent(root->transform());
    beta->transform()->SetParent(root->transform());
    kid->transform()->SetParent(alpha->transform());
    root->set_tag("T");
    kid->set_tag("T");
  }
  hr::Engine engine;
  hr::GameObject *root, *alpha, *kid, *beta;
};

TEST_F(UtilTreeTest, SearchesArePreOrderAndIncludeTheParent) {
  std::vector<hr::GameObject*> out{beta};  // never cleared
  // The result is false although two objects match, so the matches have to be read from the list.
  EXPECT_FALSE(Util::FindWithTag(root, "T", out));
  EXPECT_EQ(out, (std::vector<hr::GameObject*>{beta, root, kid}));

  out.clear();
  EXPECT_FALSE(Util::FindWithSubString(root, "a", out));
  EXPECT_EQ(out, (std::vector<hr::GameObject*>{alpha, kid, beta}));

  out.clear();
  // AlphaKid contains "Alpha" but is left out, as the whole name must match.
  EXPECT_FALSE(Util::FindWithFullName(root, "Alpha", out));
  EXPECT_EQ(out, std::vector<hr::GameObject*>{alpha});
  EXPECT_FALSE(Util::FindWithFullName(nullptr, "Alpha", out));
}

TEST_F(UtilTreeTest, DestroyChildrenMatchesDirectChildrenOnly) {
  // The refs turn false once their objects are destroyed, so they can be tested afterwards where
  // the raw pointers could not.
  hr::Ref<hr::GameObject> a(alpha), k(kid), b(beta);
  Util::DestroyChildrenWithSubString(root, "Kid", true);  // the grandchild's name doesn't count
  EXPECT_TRUE(k);
  // Passing true destroys at once, so Beta is gone without a frame being run.
  Util::DestroyChildrenWithSubString(root, "Be", true);
  EXPECT_FALSE(b);
  EXPECT_TRUE(a);

  Util::DestroyChildrenWithSubString(root, "", false);
  EXPECT_TRUE(a);  // deferred to the end of the frame
  engine.frame(0.02);
  EXPECT_FALSE(a);
  // The kid goes along with its parent Alpha.
  EXPECT_FALSE(k);
  EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(UtilTreeTest, BoundsCoverEveryRendererInTheHierarchy) {
  auto sprite = [](hr::GameObject* go, hr::Vector3 pos, hr::Vector2 size) {
    go->transform()->set_position(pos);
    go->AddComponent<hr::SpriteRenderer>()->size = size;
  };
  // A hierarchy without renderers gives a NaN centre, whereas a null parent, checked at the end,
  // gives zero bounds.
  EXPECT_TRUE(std::isnan(Util::GetBounds(root).center.x));  // no renderer anywhere
  sprite(kid, {4, 0, 0}, {2, 2});
  sprite(beta, {-1, 1, 0}, {2, 4});
  hr::Bounds b = Util::GetBounds(root);
  // The kid spans x 3 to 5 and y -1 to 1, Beta x -2 to 0 and y -1 to 3; the union runs from (-2,
  // -1) to (5, 3).
  EXPECT_EQ(b.min(), hr::Vector3(-2, -1, 0));
  EXPECT_EQ(b.max(), hr::Vector3(5, 3, 0));

  hr::Bounds zero = Util::GetBounds(nullptr);
  EXPECT_EQ(zero.center, hr::Vector3::zero());
  EXPECT_EQ(zero.extents, hr::Vector3::zero());
}

TEST(UtilCamera, OrthographicViewTestAndCachedSize) {
  hr::EngineConfig cfg;
  cfg.width = 200;
  cfg.height = 100;
  hr::Engine engine(cfg);
  // This failed call must not fix the cached size, or the width of 20 expected below would not
  // come out.
  EXPECT_FALSE(Util::IsInMainCamera(hr::Bounds({0, 0, 0}, {1, 1, 1})));  // no main camera yet
  hr::GameObject* camGo = engine.createObject("Cam");
  camGo->set_tag("MainCamera");
  auto* cam = camGo->AddComponent<hr::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;  // view 20 x 10 around the camera
  // The view now covers x 90 to 110 and y -5 to 5. The box at (91, 6) spans y 5 to 7, so its lower
  // corners just reach the view.
  camGo->transform()->set_position({100, 0, -10});

  const struct {
    hr::Vector3 center, size;
    bool in;
  } cases[] = {
      {{100, 0, 0}, {1, 1, 1}, true},     {{110, 5, 0}, {0, 0, 0}, true},  // on the corner of the view
      {{111, 0, 0}, {1, 1, 1}, false},                                     // just right of it
      {{100, 0, 0}, {30, 30, 30}, false},                                  // larger on every side: no corner inside
      {{91, 6, 50}, {2, 2, 2}, true},                                      // z plays no part
  };
  for (const auto& c : cases) EXPECT_EQ(Util::IsInMainCamera(hr::Bounds(c.center, c.size)), c.in) << c.center.x;
  EXPECT_FLOAT_EQ(Util::worldScreenWidth, 20.f);

  // The first measurement stays in use even if the screen changes.
  engine.setScreenSize(100, 100);
  // Measured afresh, a square screen would give a half width of 5 and a right edge at 105, leaving
  // x = 109 outside.
  EXPECT_TRUE(Util::IsInMainCamera(hr::Bounds({109, 0, 0}, {0, 0, 0})));
  EXPECT_FLOAT_EQ(Util::halfWidth, 10.f);
}

TEST(UtilAndroid, CallFailsWithTwoWarningsOnDesktop) {
  hr::LogCapture log;
  Util::AndroidLibCallStatic("vibrate");
  EXPECT_EQ(Util::AndroidLibCallStatic<int>("getBattery"), 0);
  EXPECT_EQ(Util::AndroidLibCallStatic<std::string>("getName"), "");
  auto e = log.entries();
  // Three calls log two warnings each, so entry 2 opens the second call. The assert also guards
  // the indexing below.
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].level, hr::LogLevel::Warning);
  EXPECT_EQ(e[0].text, "Something went wrong when calling vibrate");
  EXPECT_NE(e[1].text.find("Java bridge not available"), std::string::npos);
  EXPECT_EQ(e[2].text, "Something went wrong when calling getBattery");
}

TEST(TransformExtensionsTest, SettersWriteOneComponentAndReturnTheVector) {
  hr::Engine engine;
  hr::GameObject* parent = engine.createObject("Parent");
  hr::GameObject* child = engine.createObject("Child");
  child->transform()->SetParent(parent->transform());
  parent->transform()->set_position({10, 0, 0});
  hr::Transform* t = child->transform();
  t->set_localPosition({1, 2, 3});

  EXPECT_EQ(TransformExtensions::SetPosX(t, 5), hr::Vector3(5, 2, 3));
  EXPECT_EQ(t->position(), hr::Vector3(5, 2, 3));
  // The parent sits at x = 10, so world x 5 is stored as local x -5.
  EXPECT_EQ(t->localPosition(), hr::Vector3(-5, 2, 3));
  EXPECT_EQ(TransformExtensions::SetLocalPosZ(t, 7), hr::Vector3(-5, 2, 7));
  EXPECT_EQ(t->localPosition(), hr::Vector3(-5, 2, 7));

  EXPECT_NEAR(TransformExtensions::SetLocalEulerY(t, 90).y, 90, 1e-4);
  EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3);
  EXPECT_NEAR(TransformExtensions::SetEulerX(t, 30).x, 30, 1e-4);
  EXPECT_NEAR(t->eulerAngles().x, 30, 1e-3);

  // World scale is read, local scale written: the other two components take world values.
  parent->transform()->set_localScale({2, 3, 4});
  EXPECT_EQ(TransformExtensions::SetScaleX(t, 1), hr::Vector3(1, 3, 4));
  EXPECT_EQ(t->localScale(), hr::Vector3(1, 3, 4));
  // Starts from the local (1, 3, 4) that the previous call wrote and changes only y.
  EXPECT_EQ(TransformExtensions::SetLocalScaleY(t, 1), hr::Vector3(1, 1, 4));
}

TEST(DictionaryExtensionsTest, StoredValueOrDefault) {
  std::map<std::string, int> m{{"a", 3}};
  EXPECT_EQ(DictionaryExtensions::TryGetValue(m, "a"), 3);
  // A missing key gives the value type's default: 0 for int, null for a shared pointer.
  EXPECT_EQ(DictionaryExtensions::TryGetValue(m, "b"), 0);
  std::map<int, std::shared_ptr<int>> refs;
  EXPECT_EQ(DictionaryExtensions::TryGetValue(refs, 1), nullptr);
}

}  // namespace
