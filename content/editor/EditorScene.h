#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/editor/EditorDocument.h"
#include "content/scene/TrackPath.h"
#include "engine/core/Engine.h"
#include "framework/pool/GOPool.h"

// The level as scene objects in an engine in edit mode, for the editor's view and for the
// tools: the level's settings ("Level", LevelSettings), the road and its run-out, each prop on an object of its own ("props[3]", its keys in PropSettings), the
// waypoint folder "WayPoints" whose children are the points of the document (markers "WP_1",
// "WP_2", ...) with the components that draw and work on them (AIWaypointEditor, SplinePath,
// SplinePathWaypoints, WaypointScript, TestWayPointSpawner), the preview of the chain the
// spline would generate ("WayPointsPreview"), and the score boards ("ScoreBoards", with
// TestCreateBoardScore). Markers and the preview come from object pools: a drag re-lays
// hundreds of them every frame.
class EditorScene {
 public:
  explicit EditorScene(hr::Engine& engine);
  ~EditorScene();
  EditorScene(const EditorScene&) = delete;
  EditorScene& operator=(const EditorScene&) = delete;

  // Shows `doc`: the points, the preview and the props every time; the road, the run-out
  // and the trees when `road` is set or the track itself changed.
  void show(const EditorDocument& doc, bool road = false);
  // Only the points and the preview (during a drag; the road follows when it ends).
  void showPoints(const EditorDocument& doc);

  hr::GameObject* folder() const { return folder_.get(); }
  hr::GameObject* levelObject() const { return level_.get(); }  // "Level", with LevelSettings
  hr::GameObject* boards() const { return boards_.get(); }
  hr::GameObject* prop(size_t i) const { return i < props_.size() ? props_[i].get() : nullptr; }
  size_t propCount() const { return props_.size(); }
  hr::GameObject* point(size_t i) const;  // the folder's i-th child
  // The scene object of that name: "WayPoints", "ScoreBoards", "props[3]", "WP_2", ...
  hr::GameObject* find(const std::string& name) const;
  // The track as last built (for placing, picking and dropping).
  const TrackPath& path() const { return path_; }
  int previewCount() const { return static_cast<int>(preview_.size()); }
  hr::GameObject* previewPoint(size_t i) const { return i < preview_.size() ? preview_[i].get() : nullptr; }

  // Where a point on or near the road is, as a prop's distance and offset.
  void project(hr::Vector3 world, float& at, float& offset) const;

  // What the scene's objects say now, after a tool changed them: the folder's children
  // (names, order, poses, scale, tag, shown), props moved, labels removed.
  void harvest(EditorDocument& doc);

 private:
  void buildTrack(const EditorDocument& doc);
  void buildProps(const EditorDocument& doc);
  void layPoints(const EditorDocument& doc);
  void layPreview(const EditorDocument& doc);

  hr::Engine& engine_;
  TrackPath path_;
  LevelData built_;  // the level the road was built for
  bool haveTrack_ = false;
  bool labelsCleared_ = false;
  std::vector<LevelProp> builtProps_;
  hr::Ref<hr::GameObject> track_, folder_, previewRoot_, boards_, propsRoot_, level_;
  std::vector<hr::Ref<hr::GameObject>> props_;
  std::vector<hr::Ref<hr::GameObject>> markers_, preview_;
  std::unique_ptr<Korvane::Game::GOPool> markerPool_, previewPool_;
};
