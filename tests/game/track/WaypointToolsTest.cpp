/*
 * Checks the waypoint list's reversing and renaming of its children, and the number and placing of
 * points on a Catmull-Rom curve.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/track/WaypointScript.h"
#include "game/track/editor/SplineCalculation.h"

using hr::Vector3;

namespace {

TEST(WaypointScript, ReverseKeepsTheMiddleAndNamingCountsFromZero) {
  hr::Engine engine;
  hr::GameObject* root = hr::GameObject::Create("WayPoints");
  auto* list = root->AddComponent<WaypointScript>();
  for (int i = 0; i < 5; ++i) {
    hr::GameObject* c = hr::GameObject::Create("c" + std::to_string(i));
    c->transform()->SetParent(root->transform(), false);
  }
  list->Fun1();
  std::string order;
  for (hr::Transform* c : root->transform()->children()) order += c->gameObject()->name() + " ";
  EXPECT_EQ(order, "c4 c3 c2 c1 c0 ");
  // Renaming follows the current child order, so after the reversal the former c4 becomes P0 and
  // c0 becomes P4.
  list->Fun2();
  EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->name(), "P0");
  EXPECT_EQ(root->transform()->GetChild(4)->gameObject()->name(), "P4");
  EXPECT_EQ(WaypointScript::S(), list);
}

TEST(SplineCalculation, CountsEndsAndClosingOfTheCurve) {
  const std::vector<Vector3> nodes = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  auto open = SplineCalculation::NewCatmullRom(nodes, 5, false);
  auto closed = SplineCalculation::NewCatmullRom(nodes, 5, true);
  // Each segment adds 5 points between its nodes plus its end node, and the curve's first point
  // comes on top: 2 segments give 2 * 6 + 1 = 13. Closing adds a third segment back to the start,
  // giving 19.
  ASSERT_EQ(open.size(), 13u);
  ASSERT_EQ(closed.size(), 19u);
  EXPECT_EQ(open.front(), nodes[0]);
  EXPECT_EQ(open[6], nodes[1]);  // each segment ends on its end node
  EXPECT_EQ(open.back(), nodes[2]);
  EXPECT_EQ(closed.back(), closed.front());
  // A single node makes no segment, so the result is empty and does not hold that node.
  EXPECT_TRUE(SplineCalculation::NewCatmullRom(std::vector<Vector3>{{1, 2, 3}}, 5, false).empty());
  // An open curve's first segment uses its start node twice: straight nodes stay straight.
  auto line = SplineCalculation::NewCatmullRom(std::vector<Vector3>{{0, 0, 0}, {6, 0, 0}, {12, 0, 0}}, 2, false);
  for (const Vector3& p : line) EXPECT_NEAR(p.z, 0.f, 1e-6f);
}

}  // namespace
