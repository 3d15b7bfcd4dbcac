/*
 * Tests the editor's data and how it is shown in the scene. In an EditorDocument, curve() picks
 * the named points that form the track and sync() writes them to the level, while EditHistory
 * steps through whole documents. The fixture shows the starter level through an EditorScene in
 * edit mode; tools then run on its objects and the results are read from the document. Points
 * edited by hand have to go through show() or showPoints() before a tool sees them in the scene.
 */
#include <gtest/gtest.h>

#include "content/editor/EditorDocument.h"
#include "content/editor/EditorScene.h"
#include "content/editor/EditorTools.h"
#include "content/level/LevelTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "support/VectorExpect.h"

namespace {

TEST(EditorDocument, TheCurveRunsThroughTheNumberedPointsFoundByName) {
  EditorDocument d = EditorDocument::FromLevel(StarterLevel());
  ASSERT_EQ(d.points.size(), 11u);
  EXPECT_EQ(d.points[0].name, "WP_1");
  EXPECT_EQ(d.curve().size(), 11u);
  // Out of order by name, the curve follows the names; past a missing number it stops.
  std::swap(d.points[0].name, d.points[1].name);
  // curve() holds indexes into points, ordered by the number in the name: after the swap WP_1 sits
  // at index 1, so that index comes first.
  EXPECT_EQ(d.curve()[0], 1);
  d.points[5].name = "P5";
  // With WP_6 renamed the curve ends after WP_5. The points at indexes 6 to 10 still carry WP_
  // names, yet count as strays because the numbering breaks before them.
  EXPECT_EQ(d.curve().size(), 5u);
  EXPECT_EQ(d.strays(), (std::vector<int>{5, 6, 7, 8, 9, 10}));
  // Only the points on the curve reach the level, five of eleven here, and in curve order, so the
  // first control point comes from index 1.
  d.sync();
  EXPECT_EQ(d.level.controlPoints.size(), 5u);
  expectNear(d.level.controlPoints[0], d.points[1].position);
}

TEST(EditHistory, UndoAndRedoStepThroughWholeStates) {
  EditorDocument d = EditorDocument::FromLevel(StarterLevel());
  // The document given to the constructor is the starting state and counts as saved; each push
  // adds the state after a change together with its label.
  EditHistory h(d);
  EXPECT_TRUE(h.saved());
  d.level.opponents = 3;
  h.push(d, "opponents");
  d.level.opponents = 4;
  h.push(d, "more opponents");
  EXPECT_FALSE(h.saved());
  // undo() returns the label of the step it takes back, while current() moves to the state before
  // it: here the opponents go from 4 to 3.
  EXPECT_EQ(h.undo(), "more opponents");
  EXPECT_EQ(h.current().level.opponents, 3);
  EXPECT_EQ(h.undo(), "opponents");
  EXPECT_TRUE(h.saved()) << "back where it was loaded";
  EXPECT_EQ(h.undo(), "");
  EXPECT_EQ(h.redo(), "opponents");
  d.level.opponents = 9;
  h.push(d, "branch");
  EXPECT_FALSE(h.canRedo()) << "a new step drops what was undone";
  EXPECT_EQ(h.current().level.opponents, 9);
}

class EditorSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.setEditMode(true);
    scene = std::make_unique<EditorScene>(engine);
    doc = EditorDocument::FromLevel(StarterLevel());
    scene->show(doc);
  }
  hr::Engine engine;
  // Declared after engine, so it is destroyed before the engine it was built on.
  std::unique_ptr<EditorScene> scene;
  EditorDocument doc;
};

TEST_F(EditorSceneFixture, ThePointsAreMarkersInTheFolderAndThePreviewIsTheSplinesChain) {
  hr::Transform* f = scene->folder()->transform();
  ASSERT_EQ(f->childCount(), 11);
  EXPECT_EQ(f->GetChild(3)->gameObject()->name(), "WP_4");
  expectNear(f->GetChild(3)->position(), doc.points[3].position);
  // Eleven points make 10 segments of 17 chain points each, plus the very first one: 1 + 10 * 17 =
  // 171.
  EXPECT_EQ(scene->previewCount(), 1 + 10 * 17) << "steps + 1 per segment of the open curve";
  EXPECT_EQ(scene->previewPoint(0)->name(), "WayPoint_1");
  EXPECT_EQ(scene->find("props[2]"), scene->prop(2));
  EXPECT_EQ(scene->find("WP_2"), scene->point(1));
  // An index that is not a number gives null rather than an error.
  EXPECT_EQ(scene->find("props[x]"), nullptr);
}

// A drag re-lays the markers and the chain from the pools: the same objects, moved.
TEST_F(EditorSceneFixture, ADragMovesTheSameObjectsAndTheRoadFollowsAtTheEnd) {
  hr::GameObject* marker = scene->point(4);
  hr::GameObject* chainStart = scene->previewPoint(0);
  // Kept only to compare addresses: show() replaces the track, so this pointer must not be
  // followed afterwards.
  hr::GameObject* road = engine.find("Track");
  doc.points[4].position += hr::Vector3{8, 0, 0};
  doc.sync();
  // showPoints() re-lays the markers and the chain but leaves the Track alone, which makes it the
  // call to use during a drag; show() also rebuilds the road.
  scene->showPoints(doc);
  EXPECT_EQ(scene->point(4), marker);
  EXPECT_EQ(scene->previewPoint(0), chainStart);
  expectNear(marker->transform()->position(), doc.points[4].position);
  EXPECT_EQ(engine.find("Track"), road) << "not rebuilt while dragging";
  scene->show(doc);
  EXPECT_NE(engine.find("Track"), road);

  // One point fewer: a segment's worth of the chain goes back to its pool.
  doc.points.pop_back();
  doc.sync();
  scene->show(doc);
  // Ten points leave 9 segments, so the chain shrinks from 171 to 1 + 9 * 17 = 154.
  EXPECT_EQ(scene->previewCount(), 1 + 9 * 17);
  EXPECT_EQ(scene->folder()->transform()->childCount(), 10);
}

TEST_F(EditorSceneFixture, ToolsChangeTheSceneAndTheDocumentReadsItBack) {
  // Copied by value before the tools run, because they reorder doc.points and the same index then
  // holds another point.
  const hr::Vector3 first = doc.points[0].position, last = doc.points[10].position;
  std::string message;
  // Fun1 reverses the list but not the names: WP_11 comes to index 0, while the curve still starts
  // at WP_1 and so at first. Only Rename, numbering in list order, moves the start of the track to
  // last.
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("Fun1"), scene->folder(), *scene, doc, message)) << message;
  EXPECT_EQ(doc.points[0].name, "WP_11") << "reversed, still named as before";
  expectNear(doc.level.controlPoints[0], first);  // the curve follows the names
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("Rename"), scene->folder(), *scene, doc, message));
  // Renamed in the new order: the track runs the other way.
  expectNear(doc.level.controlPoints[0], last);

  scene->show(doc);
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("SpawnPoint"), scene->folder(), *scene, doc, message));
  EXPECT_EQ(doc.points.size(), 12u);
  EXPECT_EQ(doc.points.back().name, "P12");
  EXPECT_EQ(doc.curve().size(), 11u) << "not on the curve until renamed";
  EXPECT_NE(message.find("Rename"), std::string::npos) << message;

  hr::LogCapture log;
  // This tool works on points named with a P, and these are still named WP_, so it refuses and
  // names one of them.
  EXPECT_FALSE(RunEditorTool(*FindEditorTool("MakePointDownOnFloor"), scene->folder(), *scene, doc, message));
  EXPECT_NE(message.find("\"WP_1\""), std::string::npos) << message;
  EXPECT_FALSE(RunEditorTool(*FindEditorTool("CreateText"), scene->folder(), *scene, doc, message));
  EXPECT_EQ(message, "CreateText is a tool of TestCreateBoardScore, which \"WayPoints\" does not carry");

  // The same tool that the folder refused runs on the boards object: a tool depends on what its
  // target carries, not on its name alone.
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("CreateText"), scene->boards(), *scene, doc, message));
  EXPECT_TRUE(doc.labelsCleared);
}

TEST_F(EditorSceneFixture, PointsNamedPDropOntoTheRoadAndPadsOntoTheirSpot) {
  std::string message;
  // Fun2 gives the points the P names that the floor tool needs, counted from 0, so index 3
  // becomes P3 where it was WP_4. The list order stays, which lets the height be compared with the
  // starter level's control point 3.
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("Fun2"), scene->folder(), *scene, doc, message));
  EXPECT_TRUE(doc.curve().empty());
  scene->show(doc);
  // Lifted by 30, far beyond the 0.3 allowed below, so a point that the tool left in the air would
  // fail.
  for (auto& p : doc.points) p.position.y += 30.f;
  scene->showPoints(doc);
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("MakePointDownOnFloor"), scene->folder(), *scene, doc, message)) << message;
  EXPECT_EQ(doc.points[3].name, "P3");
  EXPECT_NEAR(doc.points[3].position.y, StarterLevel().controlPoints[3].y + 0.555f, 0.3f) << "on the road again";

  ASSERT_EQ(ToolsOn(scene->prop(1)).size(), 3u) << "a pad carries the spawner's tools";
  // A copy, since the tool may write to this prop. The pad already stands on the road, so dropping
  // it must give back nearly the same at and offset.
  const LevelProp pad = doc.level.props[1];
  ASSERT_TRUE(RunEditorTool(*FindEditorTool("MakeAccFownFloor"), scene->prop(1), *scene, doc, message)) << message;
  EXPECT_NEAR(doc.level.props[1].at, pad.at, 0.5f);
  EXPECT_NEAR(doc.level.props[1].offset, pad.offset, 0.5f);
}

}  // namespace
