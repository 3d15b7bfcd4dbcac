#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/editor/EditorCamera.h"
#include "content/editor/EditorDocument.h"
#include "content/editor/EditorScene.h"
#include "content/editor/EditorTools.h"
#include "content/level/LevelCheck.h"
#include "engine/core/Component.h"

class EditorPanels;
class EditorView;

// What is selected: the level's settings, the waypoint folder, a point (by child index), a
// prop (by index), or the score boards.
struct EditorSelection {
  enum class Kind { None, Level, Folder, Point, Prop, Boards };
  Kind kind = Kind::None;
  int index = -1;
  bool operator==(const EditorSelection&) const = default;
};

// The track editor: the level being edited and its history, the scene that shows it, the
// free camera, the panels and the view's handles, and every action a button or key runs.
// Lives on an object that survives scene loads: the editor's scene is the session's
// "LoadScene", and playing loads "MainScene" built from the edited level; when the race ends
// (or F5) its reload of "LoadScene" brings the editor back where it was.
//
// Keys (also in input scripts, "T key NAME"): ctrl+s save, ctrl+shift+s save as, ctrl+z undo,
// ctrl+y (or ctrl+shift+z) redo, f5 play and back, insert add a point after the selected one,
// delete remove the selection, ctrl+up / ctrl+down move it up or down the list, [ and ]
// select the previous or next one, tab the next kind, f fly to it, the arrows nudge it (1
// unit, shift 10; pageup and pagedown its height), 1-9, 0, - add a prop at the view's centre,
// f1-f9 the tools, escape cancel, w a s d q e move the camera, ctrl+q quit.
class EditorController : public hr::Behaviour {
  HR_COMPONENT(EditorController)
 public:
  bool executeInEditMode() const override { return true; }
  EditorController();
  ~EditorController() override;

  // Starts a session on `path` (a new level from the starter track when it does not exist):
  // registers the session's scenes and loads the editor's. Null with `error` for a file that
  // exists but does not load.
  static EditorController* Start(hr::Engine& engine, const std::string& path, std::string& error);

  void Update() override;
  void OnDrawGizmos() override;

  // --- actions ---
  bool save();
  bool saveAs(const std::string& path);
  void undo();
  void redo();
  void play();
  void backToEditor();
  // Ends the session (ctrl+q); what is not saved is kept by keepUnsaved at the end.
  void quit();
  // Writes the level, when it has changes not saved, beside the file (UnsavedPath): a session
  // that ends, however it ends, loses nothing. True with `where` the file written; false
  // with `where` the error, or empty when there was nothing to keep.
  bool keepUnsaved(std::string& where);
  static std::string UnsavedPath(const std::string& path);
  void select(EditorSelection s, bool fly = false);
  void selectNext(int step);
  void selectNextKind();
  void removeSelected();
  void addPoint();
  void moveSelected(int step);
  void nudge(hr::Vector3 by);
  void addProp(const std::string& type);
  void runTool(const EditorTool& tool);
  void flyToSelection();
  // A new state of the level after `what`; `road`: rebuild the road now (not mid-drag).
  void commit(EditorDocument doc, const std::string& what);
  // The selected object's fields were edited in the inspector: read the scene back.
  void fieldsEdited(const std::string& what);
  void say(const std::string& message, bool problem = false);

  // --- for the panels and the view ---
  const EditorDocument& doc() const { return history_->current(); }
  EditHistory& history() { return *history_; }
  EditorScene* scene() const { return scene_.get(); }
  EditorCamera& camera() { return camera_; }
  const EditorSelection& selection() const { return selection_; }
  hr::GameObject* selectedObject() const;
  const std::vector<LevelProblem>& problems() const { return problems_; }
  const std::string& path() const { return path_; }
  const std::string& status() const { return status_; }
  bool statusIsProblem() const { return statusProblem_; }
  bool playing() const { return playing_; }
  bool typing() const;  // a text field has the keys
  EditorPanels* panels() const { return panels_.get(); }

 private:
  void buildScene();
  void buildRace();
  void refreshProblems();
  void handleKeys();
  void updateTitle();

  std::string path_;
  std::unique_ptr<EditHistory> history_;
  std::unique_ptr<EditorScene> scene_;
  std::unique_ptr<EditorPanels> panels_;
  std::unique_ptr<EditorView> view_;
  EditorCamera camera_;
  EditorSelection selection_;
  std::vector<LevelProblem> problems_;
  std::string status_;
  bool statusProblem_ = false;
  bool playing_ = false;
  LevelData raceLevel_;  // what the race being played was built from
};
