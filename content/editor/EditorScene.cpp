/*
 * Keeps a set of scene objects in step with an EditorDocument, in both directions. Going out,
 * show() compares the document with the copy taken at the last build, rebuilds the road only on a
 * difference, then brings props, points and the preview up to date. The road comes first because
 * props are placed on path_, and a new road discards the record of built props. Coming back,
 * harvest() reads the objects into the document after they were changed directly. Points and props
 * are matched by index, so sibling order and vector order carry meaning.
 */
#include "content/editor/EditorScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/art/Art.h"
#include "content/editor/LevelSettings.h"
#include "content/scene/PropBuilder.h"
#include "content/scene/RoadBuilder.h"
#include "content/scene/RunOut.h"
#include "content/scene/SceneKit.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"
#include "game/track/WaypointScript.h"
#include "game/track/editor/AIWaypointEditor.h"
#include "game/track/editor/DrawLineToNext.h"
#include "game/track/editor/SplinePath.h"
#include "game/track/editor/SplinePathWaypoints.h"
#include "game/track/editor/TestCreateBoardScore.h"
#include "game/track/editor/TestWayPointSpawner.h"

using hr::Color;
using hr::GameObject;
using hr::Quaternion;
using hr::Vector3;
using SceneKit::Child;

namespace {

const Color kCurve = Color::Hex(0xffd43b);
const Color kMarker = Color::Hex(0xff6b00);
const Color kPreview = Color::Hex(0x22b8cf);
// Used both to place a prop's holder and, in harvest(), to work out where it should still be. The
// two must agree, or every untouched prop would count as moved.
constexpr float kHolderLift = 0.5f;

// A ball `size` across: in the mesh, so the object's own scale stays the point's (the
// chain the spline lays takes it over).
GameObject* markerTemplate(const char* name, Color c, float size) {
  GameObject* root = hr::GameObject::Create(name);
  auto mesh = Art::Sphere(12, 8);
  for (Vector3& v : mesh->vertices) v *= size;
  mesh->MarkChanged();
  root->AddComponent<hr::MeshFilter>()->mesh = mesh;
  auto* r = root->AddComponent<hr::MeshRenderer>();
  r->set_sharedMaterial(Art::Unlit(c));
  r->castShadows = false;
  return root;
}

bool isPad(const std::string& type) { return type == "speedPad" || type == "jumpPad" || type == "flipPad"; }

}  // namespace

// Only the fixed objects and the two pools are made here. Track, props and points stay empty until
// the first show(), which builds a track whatever the document holds because haveTrack_ is still
// false.
EditorScene::EditorScene(hr::Engine& engine) : engine_(engine) {
  GameObject* sun = Child("Directional Light", nullptr, {}, Quaternion::Euler(42, -35, 0));
  sun->AddComponent<hr::Light>()->intensity = 1.1f;
  auto* rs = Child("RenderSettings", nullptr)->AddComponent<hr::RenderSettings>();
  rs->ambient = Color(0.6f, 0.64f, 0.75f);
  rs->fogStart = 400.f;
  rs->fogEnd = 2500.f;
  rs->fogColor = Color::Hex(0xd6e9fa);

  // The template the spline's chain is made from has the name the spline asks for.
  GameObject* wp = markerTemplate("WayPoint", kPreview, 0.6f);
  wp->AddComponent<DrawLineToNext>();
  engine_.makeTemplate(wp, "WayPoint");
  GameObject* marker = markerTemplate("ControlPoint", kMarker, 1.8f);
  engine_.makeTemplate(marker);
  markerPool_ = std::make_unique<Korvane::Game::GOPool>(marker, nullptr);
  previewPool_ = std::make_unique<Korvane::Game::GOPool>(wp, nullptr);

  level_ = Child("Level", nullptr);
  level_->AddComponent<LevelSettings>();
  track_ = Child("Track", nullptr);
  propsRoot_ = Child("Props", nullptr);
  boards_ = Child("ScoreBoards", nullptr);
  boards_->AddComponent<TestCreateBoardScore>();
  previewRoot_ = Child("WayPointsPreview", nullptr);

  folder_ = Child("WayPoints", nullptr);
  auto* names = folder_->AddComponent<AIWaypointEditor>();
  names->folderName = "WayPoints";
  names->preName = "WayPoint";
  folder_->AddComponent<WaypointScript>();
  folder_->AddComponent<TestWayPointSpawner>()->wayPointParent = folder_->transform();
  auto* curve = folder_->AddComponent<SplinePath>();
  curve->loop = false;
  curve->color = kCurve;
  auto* chain = folder_->AddComponent<SplinePathWaypoints>();
  chain->loop = false;
  chain->color = kCurve;
}

EditorScene::~EditorScene() = default;

// Goes by child index, so it matches the document's point i only after layPoints() has put the
// markers in order. Gives null past the end.
GameObject* EditorScene::point(size_t i) const {
  hr::Transform* f = folder_ ? folder_->transform() : nullptr;
  return f && i < static_cast<size_t>(f->childCount()) ? f->GetChild(static_cast<int>(i))->gameObject() : nullptr;
}

GameObject* EditorScene::find(const std::string& name) const {
  if (name == "WayPoints") return folder_.get();
  if (name == "Level") return level_.get();
  if (name == "ScoreBoards") return boards_.get();
  // For "props[12]", 9 characters long, this takes 2 characters from position 6, giving "12".
  // Empty, non-numeric or longer than six-digit indices give null, which also keeps std::stoul
  // from throwing.
  if (name.rfind("props[", 0) == 0 && name.back() == ']') {
    const std::string digits = name.substr(6, name.size() - 7);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    return prop(static_cast<size_t>(std::stoul(digits)));
  }
  // With duplicate names the first child in sibling order is returned.
  if (folder_)
    for (hr::Transform* t : folder_->transform()->children())
      if (t->gameObject()->name() == name) return t->gameObject();
  return nullptr;
}

void EditorScene::show(const EditorDocument& doc, bool road) {
  const LevelData& lv = doc.level;
  level_->GetComponent<LevelSettings>()->from(lv);
  // The sizes are compared before std::equal runs, since it would otherwise read past the end of a
  // shorter built_.controlPoints.
  const bool trackChanged = !haveTrack_ || road || lv.controlPoints.size() != built_.controlPoints.size() ||
                            !std::equal(lv.controlPoints.begin(), lv.controlPoints.end(), built_.controlPoints.begin(),
                                        [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }) ||
                            lv.slices != built_.slices || lv.waypointSpacing != built_.waypointSpacing ||
                            lv.roadWidth != built_.roadWidth || lv.railHeight != built_.railHeight ||
                            lv.maxBank != built_.maxBank || lv.scoreBoards != built_.scoreBoards ||
                            doc.labelsCleared != labelsCleared_;
  // Jump tracks shape the road itself (their kickers and gaps).
  auto jumps = [](const LevelData& l) {
    std::vector<LevelProp> out;
    for (const LevelProp& p : l.props)
      if (p.type == "jumpTrack") out.push_back(p);
    return out;
  };
  // With fewer than two points on the curve there is no track to build: the last road stays,
  // for points to be dropped onto it while they are renamed.
  if ((trackChanged || jumps(lv) != jumps(built_)) && (lv.controlPoints.size() >= 2 || !haveTrack_)) buildTrack(doc);
  buildProps(doc);
  showPoints(doc);
}

void EditorScene::showPoints(const EditorDocument& doc) {
  layPoints(doc);
  layPreview(doc);
}

void EditorScene::buildTrack(const EditorDocument& doc) {
  const LevelData& lv = doc.level;
  if (track_) hr::DestroyImmediate(track_.get());
  // Iterates over a copy, because destroying a child changes the list being walked.
  for (hr::Transform* t : std::vector<hr::Transform*>(boards_->transform()->children()))
    hr::DestroyImmediate(t->gameObject());
  track_ = Child("Track", nullptr);
  // Recorded before the early return below, so a path too short to build is not tried again until
  // the document changes.
  built_ = lv;
  labelsCleared_ = doc.labelsCleared;
  haveTrack_ = true;
  builtProps_.clear();  // every prop stands on the new road
  path_ = lv.controlPoints.size() >= 2 ? TrackPath::Build(lv) : TrackPath{};
  if (path_.samples().size() < 3) return;
  RoadBuilder(path_, lv).build(track_->transform());
  PropBuilder(path_, lv).trees(track_->transform());
  const float length = path_.length();
  if (length > RunOutLayout::Length(lv.scoreBoards.size())) {
    RunOut(path_, lv).build(boards_->transform());
    // The boards above are new objects, so what labelsCleared stands for has to be applied to them
    // again.
    if (doc.labelsCleared) boards_->GetComponent<TestCreateBoardScore>()->CreateText();
  }
}

// Keeps a prop's object when its data equals what was built at that index, and otherwise destroys
// and rebuilds it. Removing B from A, B, C drops the last object, keeps A, and rebuilds index 1
// because C now differs from the recorded B.
void EditorScene::buildProps(const EditorDocument& doc) {
  const auto& props = doc.level.props;
  while (props_.size() > props.size()) {
    if (props_.back()) hr::DestroyImmediate(props_.back().get());
    props_.pop_back();
  }
  builtProps_.resize(std::min(builtProps_.size(), props.size()));
  // Number of cars before the current prop, handed to buildProp. Kept cars count too: for car,
  // pad, car, the last one gets 1 even if the first was not rebuilt.
  int cars = 0;
  for (size_t i = 0; i < props.size(); ++i) {
    const LevelProp& p = props[i];
    const bool car = p.type == "car";
    if (i < builtProps_.size() && builtProps_[i] == p && i < props_.size() && props_[i]) {
      cars += car;
      continue;
    }
    if (i < props_.size() && props_[i]) hr::DestroyImmediate(props_[i].get());
    GameObject* holder = Child("props[" + std::to_string(i) + "]", propsRoot_->transform());
    // Without a usable path the holder is still created with its settings, so the prop can be
    // found by name and harvested.
    if (path_.samples().size() >= 3) {
      const TrackFrame f = path_.frameAt(p.at);
      // A little over the road, so a ray from it down finds the road.
      holder->transform()->SetPositionAndRotation(f.at(p.offset, kHolderLift), f.rotation());
      // Built at the origin as the race builds it, then carried by the holder.
      GameObject* parts = Child("parts", nullptr);
      PropBuilder(path_, doc.level).buildProp(p, parts->transform(), cars);
      for (hr::Transform* t : std::vector<hr::Transform*>(parts->transform()->children())) t->SetParent(holder->transform(), true);
      hr::DestroyImmediate(parts);
    }
    holder->AddComponent<PropSettings>()->prop = p;
    if (isPad(p.type)) holder->AddComponent<TestWayPointSpawner>()->wayPointParent = holder->transform();
    cars += car;
    if (i < props_.size())
      props_[i] = holder;
    else
      props_.emplace_back(holder);
    if (i < builtProps_.size())
      builtProps_[i] = p;
    else
      builtProps_.push_back(p);
  }
}

void EditorScene::layPoints(const EditorDocument& doc) {
  hr::Transform* f = folder_->transform();
  // The folder's children are the markers; anything else a tool put there (a spawned point
  // is a copy of a marker) is taken in as a marker of its own.
  markers_.clear();
  for (hr::Transform* t : f->children()) markers_.emplace_back(t->gameObject());
  while (markers_.size() > doc.points.size()) {
    GameObject* m = markers_.back().get();
    markers_.pop_back();
    if (!m) continue;
    // If the pool does not take the object back, it is destroyed directly.
    if (!markerPool_->Destroy(m)) hr::DestroyImmediate(m);
  }
  while (markers_.size() < doc.points.size()) {
    GameObject* m = markerPool_->Instantiate();
    // Stopping early is fine for the loop below, which runs over the markers that exist and so
    // stays within doc.points.
    if (!m) break;
    m->transform()->SetParent(f, false);
    m->SetActive(true);
    markers_.emplace_back(m);
  }
  for (size_t i = 0; i < markers_.size(); ++i) {
    const EditorPoint& p = doc.points[i];
    hr::Transform* t = markers_[i]->transform();
    // Sibling index must equal point index, because point() and harvest() both rely on child
    // order.
    if (t->GetSiblingIndex() != static_cast<int>(i)) t->SetSiblingIndex(static_cast<int>(i));
    markers_[i]->set_name(p.name);
    markers_[i]->set_tag(p.tag);
    t->SetPositionAndRotation(p.position, p.rotation);
    t->set_localScale(p.scale);
    // A hidden point only loses its renderer; its object stays in the folder and keeps its index.
    if (auto* r = markers_[i]->GetComponent<hr::Renderer>()) r->set_enabled(p.shown);
  }
  auto* curve = folder_->GetComponent<SplinePath>();
  curve->steps = doc.level.slices;
  // Filled after the ordering loop, since point() looks the markers up by child index.
  curve->path.clear();
  for (int i : doc.curve()) curve->path.emplace_back(point(static_cast<size_t>(i))->transform());
}

void EditorScene::layPreview(const EditorDocument& doc) {
  auto* chain = folder_->GetComponent<SplinePathWaypoints>();
  chain->steps = doc.level.slices;
  chain->TakeNames();
  chain->FindControlPoints();
  chain->ComputeSequence();
  size_t used = 0;
  // The callback hands out existing preview objects first and takes from the pool only when they
  // run out. With 120 objects and a result of 100, the first 100 are reused and the loop below
  // gives back 20.
  const int made = chain->Generate(previewRoot_->transform(), [&]() -> GameObject* {
    if (used < preview_.size() && preview_[used]) return preview_[used++].get();
    GameObject* go = previewPool_->Instantiate();
    if (!go) return nullptr;
    go->SetActive(true);
    if (used < preview_.size())
      preview_[used] = go;
    else
      preview_.emplace_back(go);
    ++used;
    return go;
  });
  while (preview_.size() > static_cast<size_t>(made)) {
    if (GameObject* go = preview_.back().get()) previewPool_->Destroy(go);
    preview_.pop_back();
  }
  // Set afresh along the whole chain, so only the first object has it on, whatever state a pooled
  // one arrived in.
  for (auto& go : preview_)
    if (auto* d = go->GetComponent<DrawLineToNext>()) d->show = false;
  if (!preview_.empty())
    if (auto* d = preview_.front()->GetComponent<DrawLineToNext>()) d->show = true;
}

// Finds the nearest sample, the earlier one on a tie, then refines along its direction. With
// spacing 2, sample 10 and 0.5 further along, at becomes 20.5. The offset is signed along the
// sample's side vector, and an empty path gives 0 for both.
void EditorScene::project(Vector3 world, float& at, float& offset) const {
  const auto& s = path_.samples();
  at = 0.f, offset = 0.f;
  if (s.empty()) return;
  size_t best = 0;
  float bestD = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < s.size(); ++i) {
    float d = (s[i].position - world).sqrMagnitude();
    if (d < bestD) bestD = d, best = i;
  }
  const Vector3 rel = world - s[best].position;
  // Points before the start are clamped to 0; there is no upper clamp.
  at = std::max(0.f, path_.spacing() * static_cast<float>(best) + Vector3::Dot(rel, s[best].dir));
  offset = Vector3::Dot(rel, s[best].side);
}

void EditorScene::harvest(EditorDocument& doc) {
  doc.points.clear();
  for (hr::Transform* t : folder_->transform()->children()) {
    EditorPoint p;
    p.name = t->gameObject()->name();
    p.position = t->position();
    p.rotation = t->rotation();
    p.scale = t->localScale();
    p.tag = t->gameObject()->tag();
    auto* r = t->gameObject()->GetComponent<hr::Renderer>();
    // An object without a renderer counts as shown.
    p.shown = !r || r->enabled();
    doc.points.push_back(p);
  }
  level_->GetComponent<LevelSettings>()->into(doc.level);
  for (size_t i = 0; i < props_.size() && i < doc.level.props.size(); ++i) {
    if (!props_[i]) continue;
    LevelProp& p = doc.level.props[i];
    if (auto* s = props_[i]->GetComponent<PropSettings>()) {
      // Set aside first, because the assignment below overwrites the whole prop.
      LevelExtraKeys extra = p.extraKeys;  // not shown, kept
      p = s->prop;
      p.extraKeys = std::move(extra);
    }
    if (path_.samples().size() < 3) continue;
    const Vector3 now = props_[i]->transform()->position();
    // The limit is on squared distance, so shifts under 0.001 units count as rounding and leave
    // the prop's numbers alone.
    if ((now - path_.frameAt(p.at).at(p.offset, kHolderLift)).sqrMagnitude() < 1e-6f) continue;
    project(now, p.at, p.offset);
    // Clearing the type makes the record differ from the document, so the next buildProps()
    // replaces this object.
    if (i < builtProps_.size()) builtProps_[i].type.clear();  // built anew where it stands, upright
  }
  // The child count is checked because with no boards built, finding no labels proves nothing. The
  // flag is only ever set here, not reset.
  if (boards_->transform()->childCount() > 0 && boards_->GetComponentsInChildren<hr::TextMesh>(true).empty())
    doc.labelsCleared = true;
  // Comes last, once points, settings, props and the label flag are all in the document.
  doc.sync();
}
