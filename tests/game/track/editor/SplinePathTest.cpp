/*
 * Checks how a track's control points become a smooth curve, from the bare arithmetic up to the
 * objects built from it. A curve has steps + 1 points for each segment plus one final point, and
 * the counts expected below follow from that. The fixture starts in edit mode with three control
 * points, WP_1 to WP_3, and a waypoint template; a test that wants waypoints leaves edit mode
 * before it adds the spline component, because the build runs while that component is created.
 * Drawing is checked through the collected gizmo lines, which follow the control points' current
 * places and names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/graphics/Gizmos.h"
#include "engine/graphics/Renderer.h"
#include "game/track/editor/AIWaypointEditor.h"
#include "game/track/editor/SplineCalculation.h"
#include "game/track/editor/SplinePath.h"
#include "game/track/editor/SplinePathWaypoints.h"
#include "support/VectorExpect.h"

using hr::Vector3;

class SplineCalculationTestAccess {
 public:
  // Gives the point at step t of d on the segment from a to b, so t = 0 is a and t = d is b; p and
  // n are the nodes on either side.
  static Vector3 CatmullRom(Vector3 p, Vector3 a, Vector3 b, Vector3 n, float t, float d) {
    return SplineCalculation::CatmullRom(p, a, b, n, t, d);
  }
};

namespace {

using Access = SplineCalculationTestAccess;

TEST(SplineCalculation, SegmentsRunFromStartToEndAndDoubleTheOpenEnds) {
  const Vector3 a{0, 0, 0}, b{10, 2, 0}, c{10, 0, 10}, d{-5, 1, 20};
  EXPECT_EQ(Access::CatmullRom(d, a, b, c, 0, 6), a);
  EXPECT_EQ(Access::CatmullRom(d, a, b, c, 6, 6), b);

  const std::vector<Vector3> nodes = {a, b, c, d};
  // Five points between two nodes make 6 steps a segment: three segments and the end node give 3 *
  // 6 + 1 = 19 points.
  auto open = SplineCalculation::NewCatmullRom(nodes, 5, false);
  ASSERT_EQ(open.size(), 19u);
  // First segment: the start node stands in for the one before it; last: the end node for
  // the one after.
  expectNear(open[2], Access::CatmullRom(a, a, b, c, 2, 6));
  // Index 15 is 2 * 6 + 3, which is step 3 of the third segment, from c to d.
  expectNear(open[15], Access::CatmullRom(b, c, d, d, 3, 6));
  // A loop takes the last node before the first and closes back to the first.
  auto loop = SplineCalculation::NewCatmullRom(nodes, 5, true);
  // The way back from d to a adds a fourth segment: 4 * 6 + 1 = 25.
  ASSERT_EQ(loop.size(), 25u);
  expectNear(loop[2], Access::CatmullRom(d, a, b, c, 2, 6));
  // Index 21 is 3 * 6 + 3, inside that closing segment, where the neighbours wrap round to c and
  // b.
  expectNear(loop[21], Access::CatmullRom(c, d, a, b, 3, 6));
  EXPECT_EQ(loop.back(), a);
}

class SplineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setEditMode(true);  // in the editor: nothing builds by itself
    folder = engine.createObject("WayPoints");
    const Vector3 at[] = {{0, 0, 0}, {0, 0, 60}, {30, 0, 120}};
    for (int k = 0; k < 3; ++k) cps.push_back(point("WP_" + std::to_string(k + 1), at[k]));
    // The first two points get different tags, and the first its own scale, so that a waypoint
    // shows which segment it was made from.
    cps[0]->transform()->set_localScale({2, 2, 2});
    cps[0]->set_tag("Road");
    cps[1]->set_tag("Mount");
    hr::GameObject* marker = engine.createObject("WayPoint");
    marker->AddComponent<hr::MeshRenderer>();
    engine.makeTemplate(marker, "WayPoint");
  }
  hr::GameObject* point(const std::string& name, Vector3 at) {
    hr::GameObject* g = engine.createObject(name);
    g->transform()->SetParent(folder->transform(), false);
    g->transform()->set_position(at);
    g->AddComponent<hr::MeshRenderer>()->set_enabled(false);
    return g;
  }
  // As a scene sets it up: the fields first, then creation.
  SplinePathWaypoints* spline(bool loop) {
    // Creation waits for endBuild, so loop must be set before it: outside edit mode the waypoints
    // already exist when this returns.
    engine.beginBuild();
    auto* s = folder->AddComponent<SplinePathWaypoints>();
    s->loop = loop;
    engine.endBuild();
    return s;
  }
  std::vector<hr::GameObject*> generated() const {
    std::vector<hr::GameObject*> out;
    for (hr::Transform* t : folder->transform()->children())
      if (t->gameObject()->name().rfind("WayPoint_", 0) == 0) out.push_back(t->gameObject());
    return out;
  }
  hr::Engine engine;
  hr::GameObject* folder = nullptr;
  std::vector<hr::GameObject*> cps;
};

TEST_F(SplineFixture, APathComputesItsCurveAtCreationAndDrawsItInItsColour) {
  engine.setEditMode(false);
  hr::GameObject* go = engine.createObject("Path");
  engine.beginBuild();
  auto* path = go->AddComponent<SplinePath>();
  // Two points between nodes: the open path over three nodes has 2 * 3 + 1 = 7 points, hence 6
  // lines.
  path->steps = 2;
  path->loop = false;
  path->color = hr::Color::red();
  for (auto* cp : cps) path->path.emplace_back(cp->transform());
  engine.endBuild();
  EXPECT_EQ(path->sequence.size(), 7u);

  // Moved after the curve was computed: the last line must still end here, so drawing works from
  // the current positions.
  cps[2]->transform()->set_position({0, 0, 200});
  auto lines = hr::Gizmos::Collect(engine);
  ASSERT_EQ(lines.size(), 6u);
  expectNear(lines.back().to, {0, 0, 200});
  EXPECT_EQ(lines[0].color, hr::Color::red());

  path->loop = true;
  EXPECT_EQ(hr::Gizmos::Collect(engine).size(), 10u) << "9 along the closed curve and one back to the start";
}

TEST_F(SplineFixture, TheBuildLaysOneWaypointPerCurvePointAndRemovesTheControlPoints) {
  point("WP_5", {0, 0, 300});  // past a missing WP_4: not a control point
  engine.setEditMode(false);
  auto* s = spline(false);
  ASSERT_EQ(s->controlPointCount(), 3);
  auto wps = generated();
  // Two segments of 6 and the end point: 2 * 6 + 1 = 13.
  ASSERT_EQ(wps.size(), 13u);
  for (size_t i = 0; i < wps.size(); ++i) EXPECT_EQ(wps[i]->name(), "WayPoint_" + std::to_string(i + 1));
  for (size_t i = 0; i + 1 < wps.size(); ++i) {
    Vector3 toNext = (wps[i + 1]->transform()->position() - wps[i]->transform()->position()).normalized();
    expectNear(wps[i]->transform()->forward(), toNext, 1e-3f);
  }
  // The last waypoint has no next one to face, so it keeps the direction of the one before.
  expectNear(wps[12]->transform()->forward(), wps[11]->transform()->forward(), 1e-4f);
  expectNear(wps[12]->transform()->position(), {30, 0, 120});
  // Scale and tag come from the control point that starts the segment.
  for (size_t i = 0; i < 6; ++i) {
    expectNear(wps[i]->transform()->localScale(), {2, 2, 2});
    EXPECT_EQ(wps[i]->tag(), "Road");
  }
  for (size_t i = 6; i < 12; ++i) EXPECT_EQ(wps[i]->tag(), "Mount");
  EXPECT_EQ(wps[12]->tag(), "Untagged");
  for (auto* w : wps) EXPECT_FALSE(w->GetComponent<hr::Renderer>()->enabled()) << "hidden without show";

  // The control points are renamed during the build but live until the frame ends; the reference
  // turns empty once the object is destroyed.
  hr::Ref<hr::GameObject> first(cps[0]);
  EXPECT_EQ(cps[0]->name(), "WP_1_original");
  engine.frame(0.02);
  EXPECT_FALSE(first);
  EXPECT_TRUE(engine.find("/WayPoints/WP_5"));
}

TEST_F(SplineFixture, ALoopLeavesOutItsClosingPointAndNamesComeFromTheEditorComponent) {
  folder->set_name("Track");
  auto* names = folder->AddComponent<AIWaypointEditor>();
  names->folderName = "Track";
  names->preName = "Gate";
  // The template carries the same name as preName, in place of the fixture's WayPoint.
  hr::GameObject* gate = engine.createObject("Gate");
  engine.makeTemplate(gate, "Gate");
  engine.setEditMode(false);
  spline(true);
  int gates = 0;
  for (hr::Transform* t : folder->transform()->children()) gates += t->gameObject()->name().rfind("Gate_", 0) == 0;
  EXPECT_EQ(gates, 18) << "19 curve points, the last one the first again";
}

TEST_F(SplineFixture, TooFewControlPointsBuildNothingButStillRemoveThem) {
  // Without WP_2 the run of numbers ends after WP_1, and a single point has no segment to lay.
  hr::DestroyImmediate(cps[1]);
  engine.setEditMode(false);
  spline(false);
  EXPECT_TRUE(generated().empty());
  EXPECT_EQ(cps[0]->name(), "WP_1_original");
}

// In the editor the curve is drawn through the control points found by name; in the game
// only with `show`.
TEST_F(SplineFixture, TheCurveIsDrawnInTheEditorAndInTheGameOnlyWhenShown) {
  auto* s = spline(false);
  EXPECT_TRUE(generated().empty()) << "nothing is built in the editor";
  EXPECT_EQ(hr::Gizmos::Collect(engine).size(), 12u);
  // The name breaks the run after WP_2, which leaves one segment of 6 lines; the points are looked
  // up again at each drawing.
  cps[2]->set_name("WP_9");
  EXPECT_EQ(hr::Gizmos::Collect(engine).size(), 6u);

  engine.setEditMode(false);
  s->show = false;
  EXPECT_TRUE(hr::Gizmos::Collect(engine).empty());
  s->show = true;
  EXPECT_EQ(hr::Gizmos::Collect(engine).size(), 6u);
}

}  // namespace
