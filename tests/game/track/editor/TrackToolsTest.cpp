/*
 * Exercises the small tools used to lay out a track by hand: turning, renaming, hiding, linking,
 * adding and dropping points, and clearing labels. The fixture puts the engine in edit mode and
 * gives an empty folder object; a test fills it with children, calls a tool's method directly and
 * reads back names, positions and rotations. The order of the children matters, since the
 * numbering tools work through them in that order. Tests that drop things onto the ground call
 * road() first, so that there is a surface to hit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/graphics/Gizmos.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/WaypointScript.h"
#include "game/track/editor/AIWaypointEditor.h"
#include "game/track/editor/DrawLineToNext.h"
#include "game/track/editor/TestCreateBoardScore.h"
#include "game/track/editor/TestWayPointSpawner.h"
#include "support/VectorExpect.h"

using hr::Vector3;

namespace {

class ToolsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setEditMode(true);
    parent = engine.createObject("Folder");
  }
  // The position is set after parenting and in world space, so it holds wherever the folder
  // stands.
  hr::GameObject* child(const std::string& name, Vector3 at = {}) {
    hr::GameObject* g = engine.createObject(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->set_position(at);
    return g;
  }
  // Joins the children's names in their order, with a space after each one, so the expected
  // strings end in a space too.
  std::string names() const {
    std::string out;
    for (hr::Transform* t : parent->transform()->children()) out += t->gameObject()->name() + " ";
    return out;
  }
  // A slab of road, its top at y = 0, tilted so its normal leans toward +x.
  void road() {
    hr::GameObject* g = engine.createObject("Road");
    g->set_layer(hr::LayerMask::NameToLayer("Road"));
    g->transform()->SetPositionAndRotation({0, -0.5f, 0}, hr::Quaternion::Euler(0, 0, 10));
    // The slab reaches about 20 units to either side of x = 0, so points placed at x = 100 or 200
    // have no road below them.
    g->AddComponent<hr::BoxCollider>()->set_size({40, 1, 200});
  }
  hr::Engine engine;
  hr::GameObject* parent = nullptr;
};

TEST_F(ToolsFixture, WaypointScriptTurnsEveryChildFromItsOwnAngles) {
  auto* list = parent->AddComponent<WaypointScript>();
  // With yaw 30 and roll 10 on the owner, the child should get yaw 30 + 90 = 120 and pitch 10 - 90
  // = -80; its former 5 and 7 play no part.
  parent->transform()->set_localEulerAngles({0, 30, 10});
  hr::GameObject* a = child("a");
  a->transform()->set_localEulerAngles({5, 7, 0});
  list->Fun0();
  // Yaw from the owner's yaw + 90, then pitch from its roll - 90; the roll is kept.
  const hr::Quaternion want = hr::Quaternion::Euler(-80, 120, 0);
  // Two turned axes fix a rotation completely. Comparing them avoids comparing quaternions, where
  // q and -q mean the same rotation.
  for (Vector3 axis : {Vector3::forward(), Vector3::right()})
    expectNear(a->transform()->localRotation() * axis, want * axis, 1e-4f);
}

TEST_F(ToolsFixture, RenameNumbersFromOneAndShowOrHideFlipsEachRenderer) {
  auto* tool = parent->AddComponent<AIWaypointEditor>();
  for (const char* n : {"x", "P7", "WP_9"}) child(n)->AddComponent<hr::MeshRenderer>();
  // The renderers start as on, off, on, so flipping gives off, on, off; a tool that set them all
  // alike would fail.
  parent->transform()->GetChild(1)->gameObject()->GetComponent<hr::Renderer>()->set_enabled(false);
  tool->Rename();
  EXPECT_EQ(names(), "WP_1 WP_2 WP_3 ");
  tool->ShowOrHide();
  std::string shown;
  for (hr::Transform* t : parent->transform()->children())
    shown += t->gameObject()->GetComponent<hr::Renderer>()->enabled() ? "1" : "0";
  EXPECT_EQ(shown, "010");
}

TEST_F(ToolsFixture, LinesRunAlongAChainAndShowSpreadsDownIt) {
  std::vector<DrawLineToNext*> chain;
  for (int i = 1; i <= 3; ++i) {
    hr::GameObject* g = child("WayPoint_" + std::to_string(i), {0, 0, 10.f * static_cast<float>(i)});
    auto* r = g->AddComponent<hr::MeshRenderer>();
    // Each link has its own material, so a red line from the second one shows a colour that was
    // handed on, not shared.
    r->set_sharedMaterial(std::make_shared<hr::Material>());
    r->sharedMaterial()->color = i == 1 ? hr::Color::red() : hr::Color::white();
    chain.push_back(g->AddComponent<DrawLineToNext>());
  }
  child("WayPoint_x")->AddComponent<DrawLineToNext>()->show = true;  // not a number: nothing
  EXPECT_TRUE(hr::Gizmos::Collect(engine).empty()) << "nothing shown yet";
  // Collecting the lines changes the chain: the first link passes its show flag and colour to the
  // second, and that one to the third. Three links give two lines, as the third has no next.
  chain[0]->show = true;
  auto lines = hr::Gizmos::Collect(engine);
  ASSERT_EQ(lines.size(), 2u) << "the first hands show on before the next one draws";
  expectNear(lines[0].from, {0, 0, 10});
  expectNear(lines[1].to, {0, 0, 30});
  for (const auto& l : lines) EXPECT_EQ(l.color, hr::Color::red()) << "the first one's colour passes down the chain";
  EXPECT_TRUE(chain[2]->show);
  EXPECT_EQ(chain[2]->lineColor(), hr::Color::red());

  engine.setEditMode(false);
  EXPECT_TRUE(hr::Gizmos::Collect(engine).empty()) << "not while the game plays";
}

TEST_F(ToolsFixture, SpawnPointAddsTheNextPointEightyUnitsAhead) {
  auto* tool = parent->AddComponent<TestWayPointSpawner>();
  for (int i = 0; i < 10; ++i) child("P" + std::to_string(i), {0, 0, 5.f * static_cast<float>(i)});
  // The last point is turned to face +X, so 80 units ahead of (0, 0, 45) is (80, 0, 45); an offset
  // along the world's Z would miss.
  parent->transform()->GetChild(9)->set_rotation(hr::Quaternion::Euler(0, 90, 0));
  tool->SpawnPoint();
  ASSERT_EQ(parent->transform()->childCount(), 11);
  hr::Transform* added = parent->transform()->GetChild(10);
  // The number is the new count of children, 11, although the names here start at P0.
  EXPECT_EQ(added->gameObject()->name(), "P11");
  expectNear(added->position(), {80, 0, 45}, 1e-3f);
}

TEST_F(ToolsFixture, MakePointDownOnFloorDropsAndRenumbersOrStopsOnABadFirstName) {
  road();
  auto* tool = parent->AddComponent<TestWayPointSpawner>();
  hr::GameObject* a = child("P3", {0, 20, 0});
  hr::GameObject* b = child("Q", {0, 20, 50});
  hr::GameObject* off = child("P9", {100, 20, 0});  // beside the road
  ASSERT_TRUE(tool->MakePointDownOnFloor());
  // Numbering starts from the first child's own number, 3, and goes on by position in the list.
  // The point beside the road is renamed too, though it stays where it was.
  EXPECT_EQ(names(), "P3 P4 P5 ");
  const Vector3 normal = hr::Quaternion::Euler(0, 0, 10) * Vector3::up();
  // At x = 0 the tilted top lies at -0.5 + 0.5 / cos(10°), about 0.008, so the point comes to rest
  // roughly 0.55 above the road.
  EXPECT_NEAR(a->transform()->position().y, 0.555f, 0.02f);
  expectNear(a->transform()->up(), normal, 1e-3f);
  expectNear(b->transform()->up(), normal, 1e-3f);
  expectNear(off->transform()->position(), {100, 20, 0});

  a->set_name("WP_1");
  // Lifted again so that a drop would show: a first name that is not P and a number must stop the
  // tool before it moves or renames anything.
  a->transform()->set_position({0, 20, 0});
  hr::LogCapture log;
  std::string error;
  EXPECT_FALSE(tool->MakePointDownOnFloor(&error));
  EXPECT_NE(error.find("\"WP_1\""), std::string::npos) << error;
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, error));
  EXPECT_EQ(names(), "WP_1 P4 P5 ");
  expectNear(a->transform()->position(), {0, 20, 0});
}

TEST_F(ToolsFixture, MakeAccFownFloorFacesTheRoadsNormalOrStaysWithoutARoad) {
  road();
  hr::GameObject* pad = child("Pad", {2, 10, 30});
  // The tool sits on the pad itself and moves its own object, unlike the point tools, which work
  // on the children.
  auto* tool = pad->AddComponent<TestWayPointSpawner>();
  ASSERT_TRUE(tool->MakeAccFownFloor());
  // Here the forward axis takes the road's normal, where the dropped points use their up axis.
  expectNear(pad->transform()->forward(), hr::Quaternion::Euler(0, 0, 10) * Vector3::up(), 1e-3f);
  pad->transform()->set_position({200, 10, 0});
  EXPECT_FALSE(tool->MakeAccFownFloor());
  expectNear(pad->transform()->position(), {200, 10, 0});
}

TEST_F(ToolsFixture, CreateTextRemovesEveryLabelBelowAtOnce) {
  auto* tool = parent->AddComponent<TestCreateBoardScore>();
  hr::GameObject* board = child("Board");
  // One label lies two levels down and one directly in the folder. Both objects must go, while the
  // board, which has no text of its own, stays.
  hr::GameObject* label = engine.createObject("Label");
  label->transform()->SetParent(board->transform(), false);
  label->AddComponent<hr::TextMesh>();
  child("Number")->AddComponent<hr::TextMesh>();
  hr::Ref<hr::GameObject> l(label);
  tool->CreateText();
  EXPECT_FALSE(l) << "at once, not at the end of the frame";
  EXPECT_EQ(names(), "Board ");
}

}  // namespace
