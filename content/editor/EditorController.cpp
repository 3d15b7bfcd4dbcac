/*
 * Opens a level file, or a starter level when there is none, and switches between a scene for
 * editing it and a race that plays it. The document lives in the history; an edit copies the
 * current one, changes the copy and hands it to commit, which stores it, shows it and lists its
 * problems again. The scene, panels and view exist only while editing, whereas the history, camera
 * state and selection outlast the switch. The selection is a kind and an index, so it has to be
 * checked again whenever the lists change.
 */
#include "content/editor/EditorController.h"

#include <algorithm>
#include <filesystem>

#include "content/editor/EditorPanels.h"
#include "content/editor/EditorView.h"
#include "content/level/LevelTemplate.h"
#include "content/level/LevelWriter.h"
#include "content/scene/MainScene.h"
#include "content/scene/SceneKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Kind = EditorSelection::Kind;

namespace {

// The keys the palette gives each prop type.
const std::pair<const char*, const char*> kPaletteKeys[] = {
    {"1", "speedPad"},    {"2", "jumpPad"}, {"3", "flipPad"}, {"4", "jumpTrack"},   {"5", "snowMount"}, {"6", "coins"},
    {"7", "stone"},       {"8", "car"},     {"9", "weatherZone"}, {"0", "effectZone"}, {"-", "stopSpawn"}};

}  // namespace

EditorController::EditorController() = default;
EditorController::~EditorController() = default;

// An existing file that does not load returns null with `error` set, before the engine is touched,
// so a broken level is never replaced by the starter. Otherwise the history must be in place
// before loadSceneNow, because buildScene reads the document.
EditorController* EditorController::Start(hr::Engine& engine, const std::string& path, std::string& error) {
  LevelData level;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists) {
    LevelLoad l = LoadLevelFile(path);
    if (!l.level) {
      error = l.error;
      return nullptr;
    }
    level = *l.level;
  } else {
    level = StarterLevel(std::filesystem::path(path).stem().string());
  }
  engine.setEditMode(true);
  hr::GameObject* go = engine.createObject("Editor");
  // The controller has to outlive the scene loads, since it holds the document while the race
  // runs.
  engine.dontDestroyOnLoad(go);
  auto* c = go->AddComponent<EditorController>();
  c->path_ = path;
  c->history_ = std::make_unique<EditHistory>(EditorDocument::FromLevel(level));
  if (!exists) {
    // Nothing on disk yet: the first save writes it.
    c->history_->push(c->history_->current(), "new level");
    c->status_ = path + " is new: it starts from the starter track (ctrl+s writes it)";
  } else {
    c->status_ = "Opened " + path;
  }
  if (std::filesystem::exists(UnsavedPath(path), ec))
    c->status_ = "The last session's unsaved changes are in " + UnsavedPath(path) + " (--edit it to carry on)";
  // The scene builders outlive this call, so they hold a reference they can test rather than the
  // bare pointer.
  hr::Ref<EditorController> self(c);
  engine.scenes().add("LoadScene", [self](hr::Engine&) {
    if (self) self->buildScene();
  });
  engine.scenes().add("MainScene", [self](hr::Engine& e) {
    if (self) self->buildRace();
    (void)e;
  });
  if (auto* r = engine.module<hr::RenderModule>()) r->drawGizmos = true;
  engine.loadSceneNow("LoadScene");
  return c;
}

// Runs on the first load and again on each return from a race, so it undoes what buildRace
// switched and makes the scene, view and panels afresh from the current document.
void EditorController::buildScene() {
  hr::Engine& e = gameObject()->engine();
  e.setEditMode(true);
  e.input().keysSteer = false;
  playing_ = false;
  if (auto* r = e.module<hr::RenderModule>()) r->drawGizmos = true;
  hr::GameObject* camGo = SceneKit::Child("Main Camera", nullptr);
  camGo->set_tag("MainCamera");
  auto* cam = camGo->AddComponent<hr::Camera>();
  cam->fieldOfView = 55.f;
  scene_ = std::make_unique<EditorScene>(e);
  scene_->show(doc(), true);
  // A camera still at its default distance and pivot has not been placed yet. flyTo with size 90
  // sets the distance to 144, so this does not match on the next return unless the user has
  // brought both values back, and the view stays where it was left.
  if (camera_.distance == 120.f && camera_.pivot == hr::Vector3::zero() && !doc().level.controlPoints.empty()) {
    // First look: the start of the track from behind and above.
    const auto& cps = doc().level.controlPoints;
    // The second control point, or the only one when there is just one.
    camera_.flyTo(cps[std::min<size_t>(1, cps.size() - 1)], 90.f);
    camera_.yaw = 0.f;
    camera_.pitch = 38.f;
  }
  camera_.apply(*cam);
  panels_ = std::make_unique<EditorPanels>(*this);
  view_ = std::make_unique<EditorView>(*this);
  if (selection_.kind == Kind::None) selection_ = {Kind::Folder, -1};
  refreshProblems();
  panels_->rebuild();
}

// Plays `raceLevel_`, the copy play() took, not the document itself. Dropping the scene, panels
// and view is what the null checks on them in the other methods allow for; `playing_` keeps Update
// from reaching them.
void EditorController::buildRace() {
  hr::Engine& e = gameObject()->engine();
  e.setEditMode(false);
  e.input().keysSteer = true;
  if (auto* r = e.module<hr::RenderModule>()) {
    r->drawGizmos = false;
    r->underlay().clear();
  }
  scene_.reset();
  panels_.reset();
  view_.reset();
  playing_ = true;
  for (auto& step : MainSceneSteps(raceLevel_)) step(e);
  // A line over the race saying how to get back.
  hr::GameObject* root = hr::GameObject::Create("EditorPlayCanvas");
  auto* canvas = root->AddComponent<hr::Canvas>();
  canvas->sortingOrder = 100;
  auto* scaler = root->AddComponent<hr::CanvasScaler>();
  scaler->uiScaleMode = hr::CanvasScaler::ScaleMode::ConstantPixelSize;
  hr::RectTransform* rt = SceneKit::UiChild("Back", root->transform(), {0, 1}, {1, 1}, {0, -14}, {0, 24});
  auto* t = rt->gameObject()->AddComponent<hr::Text>();
  t->text = "Playing " + std::filesystem::path(path_).filename().string() + "  ·  F5: back to the editor";
  t->fontSize = 15;
  t->alignment = hr::TextAnchor::MiddleCenter;
  t->color = hr::Color(1, 1, 1, 0.85f);
  // The line lies over the race's screen and must not take its clicks or touches.
  t->raycastTarget = false;
}

// The order matters: the keys move the camera state, apply then puts the real camera there, and
// the markers are drawn after that, so they match this frame's view. During a race only F5 is
// listened to.
void EditorController::Update() {
  if (playing_) {
    if (hr::Input::GetKeyDown("f5")) backToEditor();
    return;
  }
  if (!scene_) return;
  view_->update();
  handleKeys();
  if (auto* cam = hr::Camera::main()) camera_.apply(*cam);
  view_->drawMarkers();
  panels_->refresh();
}

void EditorController::OnDrawGizmos() {
  if (view_ && !playing_) view_->drawGizmos();
}

bool EditorController::typing() const { return panels_ && panels_->typing(); }

// While a panel field has the typing nothing here runs, the camera included, so letters going into
// a field neither move the view nor trigger tools.
void EditorController::handleKeys() {
  if (typing()) return;
  const bool ctrl = hr::Input::GetKey("ctrl"), shift = hr::Input::GetKey("shift");
  for (const std::string& k : hr::Engine::current().input().keysPressed()) {
    if (ctrl) {
      if (k == "s") shift ? panels_->askSaveAs() : (void)save();
      else if (k == "z") shift ? redo() : undo();
      else if (k == "y") redo();
      else if (k == "up") moveSelected(-1);
      else if (k == "down") moveSelected(1);
      else if (k == "q") quit();
      // A key held with ctrl never falls through to the plain bindings: ctrl+up reorders the
      // selection and does not nudge it as well.
      continue;
    }
    const float step = shift ? 10.f : 1.f;
    // Yaw only, without the pitch, so the arrow keys move things level with the ground in the
    // direction the camera faces.
    const hr::Quaternion heading = hr::Quaternion::Euler(0, camera_.yaw, 0);
    if (k == "f5") play();
    else if (k == "insert") addPoint();
    else if (k == "delete") removeSelected();
    else if (k == "[") selectNext(-1);
    else if (k == "]") selectNext(1);
    else if (k == "tab") selectNextKind();
    else if (k == "f") flyToSelection();
    else if (k == "escape") select({Kind::None, -1});
    else if (k == "left") nudge(heading * hr::Vector3::left() * step);
    else if (k == "right") nudge(heading * hr::Vector3::right() * step);
    else if (k == "up") nudge(heading * hr::Vector3::forward() * step);
    else if (k == "down") nudge(heading * hr::Vector3::back() * step);
    else if (k == "pageup") nudge(hr::Vector3::up() * step);
    else if (k == "pagedown") nudge(hr::Vector3::down() * step);
    else {
      for (const auto& [key, type] : kPaletteKeys)
        if (k == key) addProp(type);
      for (const EditorTool& t : EditorTools())
        if (k == t.key) runTool(t);
    }
  }
  // With ctrl down the camera ignores its movement keys; otherwise ctrl+s would also pull the
  // pivot backwards. The mouse still works.
  camera_.update(hr::Time::unscaledDeltaTime(), view_->mouseInView(), !ctrl);
}

void EditorController::say(const std::string& message, bool problem) {
  status_ = message;
  statusProblem_ = problem;
  if (problem) hr::Debug::LogWarning("editor: " + message);
}

// Each later check inserts at the front, so too few points comes before the strays, and both
// before the level's own problems. save and play recognise the blocking ones by how the text
// begins ("would not load", "too few"), so rewording those beginnings would let such a level
// through.
void EditorController::refreshProblems() {
  problems_ = LevelProblems(doc().level);
  // Points the curve leaves out are kept by the editor but not saved.
  const auto strays = doc().strays();
  if (!strays.empty()) {
    std::string names;
    // Four names at most: with six strays the message counts 6 and lists the first four, then
    // "...".
    for (size_t i = 0; i < strays.size() && i < 4; ++i) names += (i ? ", " : "") + doc().points[strays[i]].name;
    if (strays.size() > 4) names += ", ...";
    problems_.insert(problems_.begin(),
                     {-1, std::to_string(strays.size()) + " point" + (strays.size() == 1 ? " is" : "s are") +
                              " not on the curve and not saved (" + names + "): Rename (f4) numbers them"});
  }
  if (doc().curve().size() < 2)
    problems_.insert(problems_.begin(), {-1, "too few control points: the curve runs through " +
                                                 std::to_string(doc().curve().size()) + "; it needs 2"});
}

// The common way in for an edit. The copy is synced before it is pushed, so the history holds it
// in that state and undo can show it as it is. Callers whose selection moves call select
// afterwards, because select checks the index against the document that is current by then.
void EditorController::commit(EditorDocument d, const std::string& what) {
  d.sync();
  history_->push(std::move(d), what);
  if (scene_) scene_->show(doc());
  refreshProblems();
  if (panels_) panels_->rebuild();
  say(what);
}

// The reverse of the usual direction: values edited on the scene's objects are gathered into a
// copy of the document, which is then committed like any other edit.
void EditorController::fieldsEdited(const std::string& what) {
  if (!scene_) return;
  EditorDocument d = doc();
  scene_->harvest(d);
  commit(std::move(d), what);
}

hr::GameObject* EditorController::selectedObject() const {
  if (!scene_) return nullptr;
  switch (selection_.kind) {
    case Kind::Level: return scene_->levelObject();
    case Kind::Folder: return scene_->folder();
    case Kind::Point: return scene_->point(static_cast<size_t>(selection_.index));
    case Kind::Prop: return scene_->prop(static_cast<size_t>(selection_.index));
    case Kind::Boards: return scene_->boards();
    default: return nullptr;
  }
}

// An index outside its list becomes no selection. That lets undo and redo pass the old selection
// straight back in, though the list may have become shorter.
void EditorController::select(EditorSelection s, bool fly) {
  if (s.kind == Kind::Point && (s.index < 0 || s.index >= static_cast<int>(doc().points.size()))) s = {Kind::None, -1};
  if (s.kind == Kind::Prop && (s.index < 0 || s.index >= static_cast<int>(doc().level.props.size()))) s = {Kind::None, -1};
  selection_ = s;
  if (fly) flyToSelection();
  if (panels_) panels_->rebuild();
}

void EditorController::selectNext(int step) {
  if (selection_.kind == Kind::Prop) {
    const int n = static_cast<int>(doc().level.props.size());
    if (n) select({Kind::Prop, (selection_.index + step + n) % n}, true);
    return;
  }
  const int n = static_cast<int>(doc().points.size());
  if (!n) return;
  // With no point selected, stepping forward starts from -1 and lands on 0, and stepping back
  // starts from 0 and wraps to the last. Adding n keeps the sum from going negative: from 0 back
  // among 5 is (0 - 1 + 5) % 5 = 4.
  const int from = selection_.kind == Kind::Point ? selection_.index : (step > 0 ? -1 : 0);
  select({Kind::Point, (from + step + n) % n}, true);
}

void EditorController::selectNextKind() {
  static const Kind order[] = {Kind::Level, Kind::Folder, Kind::Point, Kind::Prop, Kind::Boards};
  size_t i = 0;
  while (i < 5 && order[i] != selection_.kind) ++i;
  // With nothing selected the search runs off the end at 5, and (5 + 1) % 5 = 1 picks the folder.
  const Kind next = order[(i + 1) % 5];
  select({next, next == Kind::Point || next == Kind::Prop ? 0 : -1}, true);
}

// A point or prop is shown close up, from 48 units away. The other kinds have no single place on
// the track, so they show its first control point from 144.
void EditorController::flyToSelection() {
  hr::GameObject* go = selectedObject();
  if (!go || !scene_) return;
  if (selection_.kind == Kind::Point || selection_.kind == Kind::Prop)
    camera_.flyTo(go->transform()->position(), 30.f);
  else if (!doc().level.controlPoints.empty())
    camera_.flyTo(doc().level.controlPoints.front(), 90.f);
}

void EditorController::removeSelected() {
  EditorDocument d = doc();
  if (selection_.kind == Kind::Point) {
    // Copied before the erase, as the message needs it afterwards. Removing WP_3 from WP_1 to WP_5
    // turns WP_4 and WP_5 into WP_3 and WP_4; points named otherwise keep their names and use up
    // no number.
    const std::string name = d.points[static_cast<size_t>(selection_.index)].name;
    d.points.erase(d.points.begin() + selection_.index);
    // Its number leaves a hole the curve would stop at: the rest are numbered on in order.
    if (name.rfind("WP_", 0) == 0)
      for (size_t i = 0, k = 0; i < d.points.size(); ++i)
        if (d.points[i].name.rfind("WP_", 0) == 0) d.points[i].name = "WP_" + std::to_string(++k);
    // The point that moved into the gap is selected, or the new last one: removing index 4 of 5
    // gives 3. An emptied list gives -1, and the folder is selected instead.
    const int keep = std::min(selection_.index, static_cast<int>(d.points.size()) - 1);
    commit(std::move(d), "removed " + name);
    select({keep >= 0 ? Kind::Point : Kind::Folder, keep});
  } else if (selection_.kind == Kind::Prop) {
    const LevelProp p = d.level.props[static_cast<size_t>(selection_.index)];
    d.level.props.erase(d.level.props.begin() + selection_.index);
    const int keep = std::min(selection_.index, static_cast<int>(d.level.props.size()) - 1);
    commit(std::move(d), "removed the " + p.type + " at " + std::to_string(static_cast<int>(p.at)));
    select({keep >= 0 ? Kind::Prop : Kind::None, keep});
  } else {
    say("select a point or a prop to remove (delete)", true);
  }
}

void EditorController::addPoint() {
  EditorDocument d = doc();
  const int n = static_cast<int>(d.points.size());
  // Without a selected point the new one goes after the last; in an empty list this is -1, so it
  // is inserted at 0 with its default rotation.
  const int after = selection_.kind == Kind::Point ? selection_.index : n - 1;
  EditorPoint p;
  if (n == 0) {
    p.position = camera_.pivot;
  } else if (after + 1 < n) {
    // Halfway to the next one.
    p.position = (d.points[after].position + d.points[after + 1].position) * 0.5f;
  } else {
    // On past the last, as far as the last two are apart.
    const hr::Vector3 last = d.points[after].position;
    // A lone point has no spacing to repeat, so one is assumed: the new point lands 5 higher and
    // 80 further along z.
    const hr::Vector3 before = after > 0 ? d.points[after - 1].position : last - hr::Vector3{0, 5, 80};
    p.position = last + (last - before);
  }
  if (after >= 0) p.rotation = d.points[after].rotation;
  d.points.insert(d.points.begin() + (after + 1), p);
  // Numbered in order, so the new point is on the curve at once.
  for (size_t i = 0, k = 0; i < d.points.size(); ++i)
    if (d.points[i].name.rfind("WP_", 0) == 0 || d.points[i].name.empty()) d.points[i].name = "WP_" + std::to_string(++k);
  // Read back only now, because the point went in unnamed and was named by the numbering. Added
  // after WP_2 it is WP_3, and the old WP_3 is WP_4.
  const std::string name = d.points[static_cast<size_t>(after + 1)].name;
  commit(std::move(d), "added " + name);
  select({Kind::Point, after + 1});
}

void EditorController::moveSelected(int step) {
  EditorDocument d = doc();
  auto& list = d.points;
  if (selection_.kind == Kind::Point) {
    const int i = selection_.index, j = i + step;
    // Stops at either end without wrapping and without adding to the history.
    if (j < 0 || j >= static_cast<int>(list.size())) return;
    std::swap(list[i], list[j]);
    // The names follow the places, so the curve takes the new order.
    std::swap(list[i].name, list[j].name);
    const std::string name = d.points[static_cast<size_t>(j)].name;
    commit(std::move(d), "moved " + name + (step < 0 ? " up" : " down"));
    select({Kind::Point, j});
  } else if (selection_.kind == Kind::Prop) {
    auto& props = d.level.props;
    const int i = selection_.index, j = i + step;
    if (j < 0 || j >= static_cast<int>(props.size())) return;
    // Only the order in the list changes; each prop keeps its own `at`, so it stays where it is on
    // the road.
    std::swap(props[i], props[j]);
    commit(std::move(d), std::string("moved props[") + std::to_string(i) + "] " + (step < 0 ? "up" : "down"));
    select({Kind::Prop, j});
  }
}

// A point moves freely in world units, while a prop can only slide on the road.
void EditorController::nudge(hr::Vector3 by) {
  EditorDocument d = doc();
  if (selection_.kind == Kind::Point) {
    EditorPoint& p = d.points[static_cast<size_t>(selection_.index)];
    p.position += by;
    const std::string name = p.name;
    commit(std::move(d), "moved " + name);
  } else if (selection_.kind == Kind::Prop && scene_) {
    LevelProp& p = d.level.props[static_cast<size_t>(selection_.index)];
    // Along the road and across it, as the camera faces.
    const TrackFrame f = scene_->path().frameAt(p.at);
    // The move is split by dot products with the road's direction and side: 10 units straight
    // along the road add 10 to `at` and nothing to `offset`. `at` stops at 0, the start of the
    // road.
    p.at = std::max(0.f, p.at + hr::Vector3::Dot(by, f.dir));
    p.offset += hr::Vector3::Dot(by, f.side);
    commit(std::move(d), "moved props[" + std::to_string(selection_.index) + "]");
  }
}

void EditorController::addProp(const std::string& type) {
  if (!scene_ || scene_->path().samples().size() < 3) {
    say("there is no road to put a " + type + " on", true);
    return;
  }
  EditorDocument d = doc();
  LevelProp p;
  p.type = type;
  float at = 0, offset = 0;
  // The camera's pivot decides the place. A pivot 123.4 along and 5.2 across gives a stone at 123
  // with offset 3, the clamp's limit; types not listed below ignore the offset.
  scene_->project(camera_.pivot, at, offset);
  p.at = std::round(at);
  if (type == "coins") p.length = 40, p.spacing = 5;
  if (type == "snowMount") p.length = 40;
  if (type == "jumpTrack") p.length = 20, p.height = 8;
  if (type == "stone" || type == "car" || type == "coins") p.offset = std::clamp(std::round(offset), -3.f, 3.f);
  // Kept in order along the road, as the shipped levels are.
  auto& props = d.level.props;
  auto it = std::find_if(props.begin(), props.end(), [&](const LevelProp& q) { return q.at > p.at; });
  // Found before the insert, which invalidates the iterator. The search wants a strictly larger
  // `at`, so a prop added at 50 among 10, 50, 50 and 90 goes after both at 50, at index 3.
  const int index = static_cast<int>(it - props.begin());
  props.insert(it, p);
  commit(std::move(d), "added a " + type + " at " + std::to_string(static_cast<int>(p.at)));
  select({Kind::Prop, index});
}

void EditorController::runTool(const EditorTool& tool) {
  if (!scene_) return;
  // A key runs the tool on the selection when it carries it, else on the waypoint folder.
  hr::GameObject* target = selectedObject();
  const auto carried = ToolsOn(target);
  // Compares addresses, so `tool` has to be the listed entry itself and not a copy of it.
  if (std::find(carried.begin(), carried.end(), &tool) == carried.end()) {
    if (std::string(tool.component) == "TestCreateBoardScore")
      target = scene_->boards();
    else if (std::string(tool.name) != "MakeAccFownFloor")
      target = scene_->folder();
  }
  EditorDocument d = doc();
  std::string message;
  // The tool gets a copy of the document but the live scene. On failure the copy is dropped and
  // the history stays untouched, so only the scene has to be shown again.
  if (!RunEditorTool(tool, target, *scene_, d, message)) {
    say(message, true);
    scene_->show(doc());  // whatever the tool left half done is shown as it was
    return;
  }
  commit(std::move(d), message);
}

// Pushes nothing, so it does by hand the rest of commit's work: show the document and list its
// problems. select then checks the index again and rebuilds the panels.
void EditorController::undo() {
  if (!history_->canUndo()) return say("nothing to undo");
  const std::string what = history_->undo();
  if (scene_) scene_->show(doc());
  refreshProblems();
  select(selection_);
  say("undid: " + what);
}

void EditorController::redo() {
  if (!history_->canRedo()) return say("nothing to redo");
  const std::string what = history_->redo();
  if (scene_) scene_->show(doc());
  refreshProblems();
  select(selection_);
  say("redid: " + what);
}

bool EditorController::save() { return saveAs(path_); }

// Only a level that would not load, or one with too few points, is refused; other problems are
// counted in the status and the file is written anyway.
bool EditorController::saveAs(const std::string& path) {
  refreshProblems();
  for (const LevelProblem& p : problems_)
    if (p.text.rfind("would not load", 0) == 0 || p.text.rfind("too few", 0) == 0) {
      say("not saved: the level " + p.text + " (the file is as it was)", true);
      return false;
    }
  std::string error;
  if (!WriteLevelFile(path, doc().level, error)) {
    say("not saved: " + error, true);
    return false;
  }
  // Changed only after a successful write, so a failed save under another name leaves the editor
  // on its old file.
  path_ = path;
  history_->markSaved();
  // What an earlier session kept unsaved is now older than the file.
  std::error_code ec;
  std::filesystem::remove(UnsavedPath(path), ec);
  say("saved " + path + (problems_.empty() ? "" : " (" + std::to_string(problems_.size()) + " problems listed)"));
  return true;
}

void EditorController::play() {
  refreshProblems();
  for (const LevelProblem& p : problems_)
    if (p.text.rfind("would not load", 0) == 0 || p.text.rfind("too few", 0) == 0) {
      say("cannot play: the level " + p.text, true);
      return;
    }
  // Copied from the document as it stands, so unsaved edits can be raced without writing the file.
  raceLevel_ = doc().level;
  gameObject()->engine().loadScene("MainScene");
}

void EditorController::quit() {
  if (!history_->saved()) hr::Debug::Log("editor: quitting with unsaved changes; they are kept beside the file");
  gameObject()->engine().requestQuit();
}

// Added after the whole name: track.json gives track.json.unsaved.json. Start looks for this file
// when it opens a level and saveAs removes it.
std::string EditorController::UnsavedPath(const std::string& path) { return path + ".unsaved.json"; }

// True means the copy was written and `where` is its path. False means either that nothing was
// unsaved, with `where` left alone, or that writing failed, with the error in `where`. Unlike
// saveAs it does not refuse a level for its problems, so unfinished work is kept too.
bool EditorController::keepUnsaved(std::string& where) {
  if (history_->saved()) return false;
  where = UnsavedPath(path_);
  std::string error;
  if (!WriteLevelFile(where, doc().level, error)) {
    where = error;
    return false;
  }
  return true;
}

void EditorController::backToEditor() { gameObject()->engine().loadScene("LoadScene"); }
