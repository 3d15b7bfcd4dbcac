/*
 * Turns mouse presses in the 3D view into selections and drags, and draws the markers that can be
 * clicked. A press picks the nearest marker and copies the editor's document into `working_`; the
 * drag then edits that copy, and the release commits it as one change. Until the commit the
 * editor's own document stays as it was, so drawing switches to the copy once a drag has moved.
 * Markers and picking share the same projection to the screen.
 */
#include "content/editor/EditorView.h"

#include <algorithm>
#include <cmath>

#include "content/editor/EditorController.h"
#include "content/editor/EditorPanels.h"
#include "content/editor/TrackMap.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/LayerMask.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Gizmos.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiEventSystem.h"

using hr::Vector2;
using hr::Vector3;
using Kind = EditorSelection::Kind;

namespace {

constexpr float kPickRadius = 14.f;  // pixels from a marker's centre
// Used by both `pick` and `drawMarkers`, so the spot that reacts to a click is the spot where the
// knob is drawn.
constexpr float kHandleHeight = 8.f;  // world units from a point up to its height handle

// `half` is half the side in pixels, so a call with 8 draws a 16 pixel square around `c`.
void quad(hr::UiDrawList& l, Vector2 c, float half, hr::Color color, std::shared_ptr<hr::Texture> tex) {
  hr::UiQuad q;
  q.corners[0] = {c.x - half, c.y - half};
  q.corners[1] = {c.x - half, c.y + half};
  q.corners[2] = {c.x + half, c.y + half};
  q.corners[3] = {c.x + half, c.y - half};
  q.color = color;
  q.texture = std::move(tex);
  l.quads.push_back(q);
}

}  // namespace

EditorView::EditorView(EditorController& editor) : editor_(editor) {
  ring_ = UiKit::Disc(48, 0.62f, hr::Color::white());
  dot_ = UiKit::Disc(48, 0.f, hr::Color::white());
  square_ = UiKit::RoundedBox(32, 32, 6.f, hr::Color::white(), hr::Color::white());
}

EditorView::~EditorView() = default;

// Gives nothing without a main camera or when the point is not beyond the near plane. Without the
// depth test a point behind the eye could still yield x and y, and a marker would appear where
// nothing stands.
std::optional<Vector2> EditorView::onScreen(Vector3 world) const {
  hr::Camera* cam = hr::Camera::main();
  if (!cam) return std::nullopt;
  Vector3 s = cam->WorldToScreenPoint(world);
  if (s.z <= cam->nearClipPlane) return std::nullopt;
  return Vector2{s.x, s.y};
}

// With no panels the whole window counts as the view.
bool EditorView::mouseInView() const {
  const Vector3 m = hr::Input::mousePosition();
  return !editor_.panels() || !editor_.panels()->covers({m.x, m.y});
}

// The nearest marker under 14 pixels wins. The comparison is strict, so on a tie the earlier
// candidate stays, in the order height handle, points, props: a point and a prop both 6 pixels
// away give the point, but a prop at 5 beats it.
EditorView::Hit EditorView::pick(Vector2 screen) const {
  Hit best;
  float bestD = kPickRadius;
  const EditorDocument& doc = editor_.doc();
  const EditorSelection& sel = editor_.selection();
  if (sel.kind == Kind::Point && sel.index >= 0 && sel.index < static_cast<int>(doc.points.size()))
    if (auto s = onScreen(doc.points[sel.index].position + Vector3::up() * kHandleHeight))
      if (float d = (*s - screen).magnitude(); d < bestD) {
        best = {sel.index, -1, true};
        bestD = d;
      }
  for (size_t i = 0; i < doc.points.size(); ++i)
    if (auto s = onScreen(doc.points[i].position))
      if (float d = (*s - screen).magnitude(); d < bestD) {
        best = {static_cast<int>(i), -1, false};
        bestD = d;
      }
  // A prop's place is read from its scene object, since the document holds it as a distance along
  // the road and an offset, not as a world position. Empty slots are skipped.
  if (EditorScene* scene = editor_.scene())
    for (size_t i = 0; i < scene->propCount(); ++i)
      if (hr::GameObject* go = scene->prop(i))
        if (auto s = onScreen(go->transform()->position()))
          if (float d = (*s - screen).magnitude(); d < bestD) {
            best = {-1, static_cast<int>(i), false};
            bestD = d;
          }
  return best;
}

void EditorView::update() {
  const Vector3 m3 = hr::Input::mousePosition();
  const Vector2 mouse{m3.x, m3.y};
  // Only the press has to be over the view; a drag already begun goes on when the pointer crosses
  // a panel.
  if (hr::Input::GetMouseButtonDown(0) && mouseInView()) {
    const Hit hit = pick(mouse);
    if (hit.point >= 0)
      editor_.select({Kind::Point, hit.point});
    else if (hit.prop >= 0)
      editor_.select({Kind::Prop, hit.prop});
    else
      editor_.select({Kind::None, -1});
    // A press on empty ground clears the selection and starts no drag.
    if (hit.point >= 0 || hit.prop >= 0) beginDrag(hit, mouse);
  }
  if (dragging_ && hr::Input::GetMouseButton(0)) drag(mouse);
  if (dragging_ && !hr::Input::GetMouseButton(0)) endDrag();
}

void EditorView::beginDrag(const Hit& hit, Vector2 screen) {
  dragging_ = true;
  moved_ = false;
  dragPoint_ = hit.point;
  dragProp_ = hit.prop;
  // Matters only for points; the prop branch of `drag` does not look at it.
  heightDrag_ = hit.height || hr::Input::GetKey("shift");
  pressAt_ = screen;
  working_ = editor_.doc();
  if (dragPoint_ >= 0) startHeight_ = working_.points[dragPoint_].position.y;
}

void EditorView::drag(Vector2 screen) {
  hr::Camera* cam = hr::Camera::main();
  EditorScene* scene = editor_.scene();
  if (!cam || !scene) return;
  // A press that does not move is a click, not a drag.
  if (!moved_ && (screen - pressAt_).magnitude() < 3.f) return;
  // Stays set until the next press, so returning to within 3 pixels of the start still moves the
  // marker.
  moved_ = true;
  const hr::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
  if (dragPoint_ >= 0) {
    EditorPoint& p = working_.points[dragPoint_];
    if (heightDrag_) {
      // Up and down by the pointer's rise, at the point's distance from the eye.
      const float dist = std::max(1.f, Vector3::Distance(cam->transform()->position(), p.position));
      // At distance d the view is 2 * d * tan(fov / 2) units high, and dividing by the pixel
      // height gives units per pixel. At distance 100 with a 60 degree view and 1000 pixels that
      // is about 0.115, so 20 pixels up from height 12 gives 14.3 after rounding.
      const float perPixel = 2.f * dist * std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.f) / cam->pixelHeight();
      // Counted from the height at the press, not from the last frame, so rounding does not add up
      // during the drag.
      p.position.y = std::round((startHeight_ + (screen.y - pressAt_.y) * perPixel) * 10.f) / 10.f;
    } else {
      // Over the level ground at the point's height.
      if (std::fabs(ray.direction.y) < 1e-4f) return;
      // Solves origin.y + t * direction.y = the point's height. From an eye at 50 to a point at 10
      // with direction.y -0.5, t is 80. A nearly level ray was turned away above because it would
      // divide by almost zero, and t at or below 0 means the plane is not ahead of the eye.
      const float t = (p.position.y - ray.origin.y) / ray.direction.y;
      if (t <= 0.f) return;
      const Vector3 at = ray.origin + ray.direction * t;
      // To a tenth of a unit: the file reads 12.5, not 12.493416.
      p.position.x = std::round(at.x * 10.f) / 10.f;
      p.position.z = std::round(at.z * 10.f) / 10.f;
    }
    working_.sync();
    // While dragging only the markers, the curve and the chain follow: the road at the end.
    scene->showPoints(working_);
  } else if (dragProp_ >= 0) {
    hr::RaycastHit hit;
    // When the ray misses the road the prop keeps its last place.
    if (!hr::Physics::Raycast(ray.origin, ray.direction, hit, 5000.f, hr::LayerMask::GetMask({"Road"}))) return;
    LevelProp& p = working_.level.props[dragProp_];
    scene->project(hit.point, p.at, p.offset);
    // Steps of half a unit along and, below, a quarter across: 37.3 becomes 37.5, and an offset of
    // 1.3 becomes 1.25.
    p.at = std::round(p.at * 2.f) / 2.f;
    p.offset = std::round(p.offset * 4.f) / 4.f;
    scene->show(working_);
  }
}

void EditorView::endDrag() {
  dragging_ = false;
  // A plain click commits nothing, so it leaves no change behind.
  if (!moved_) return;
  if (dragPoint_ >= 0)
    editor_.commit(working_, "moved " + working_.points[dragPoint_].name);
  else if (dragProp_ >= 0)
    editor_.commit(working_, "moved props[" + std::to_string(dragProp_) + "] (" +
                                 working_.level.props[dragProp_].type + ")");
}

void EditorView::drawMarkers() {
  auto* render = hr::Engine::current().module<hr::RenderModule>();
  if (!render) return;
  hr::UiDrawList& l = render->underlay();
  // The list is refilled on each call; without this the earlier markers would pile up in it.
  l.clear();
  const EditorDocument& doc = dragging_ && moved_ ? working_ : editor_.doc();
  const EditorSelection& sel = editor_.selection();
  const auto curve = doc.curve();
  std::vector<bool> onCurve(doc.points.size(), false);
  // `curve` gives indices into `points`. Points it leaves out are drawn grey, even when selected;
  // their larger size then shows the selection.
  for (int i : curve) onCurve[i] = true;
  for (size_t i = 0; i < doc.points.size(); ++i) {
    auto s = onScreen(doc.points[i].position);
    if (!s) continue;
    const bool selected = sel.kind == Kind::Point && sel.index == static_cast<int>(i);
    const hr::Color c = !onCurve[i] ? hr::Color::Hex(0xadb5bd) : selected ? hr::Color::white() : hr::Color::Hex(0xff6b00);
    quad(l, *s, selected ? 11.f : 8.f, hr::Color(0, 0, 0, 0.35f), dot_);
    quad(l, *s, selected ? 10.f : 7.f, c, ring_);
  }
  // The index has to exist in both the scene and the document, because the loop reads from each.
  if (EditorScene* scene = editor_.scene())
    for (size_t i = 0; i < scene->propCount() && i < doc.level.props.size(); ++i)
      if (hr::GameObject* go = scene->prop(i))
        if (auto s = onScreen(go->transform()->position())) {
          const bool selected = sel.kind == Kind::Prop && sel.index == static_cast<int>(i);
          quad(l, *s, selected ? 9.f : 6.f, selected ? hr::Color::white() : hr::Color(0, 0, 0, 0.45f), square_);
          quad(l, *s, selected ? 7.f : 4.5f, PropColor(doc.level.props[i].type), square_);
        }
  // The selected point's height handle: a stem and a knob above it (its ring on the ground
  // plane is drawn with the editor's lines, drawGizmos).
  if (sel.kind == Kind::Point && sel.index >= 0 && sel.index < static_cast<int>(doc.points.size())) {
    const Vector3 p = doc.points[sel.index].position;
    if (auto top = onScreen(p + Vector3::up() * kHandleHeight)) {
      if (auto base = onScreen(p)) {
        hr::UiQuad stem;
        const Vector2 d = *top - *base;
        const float len = std::max(d.magnitude(), 0.01f);
        // The stem's sideways vector, 1.5 pixels long, which makes it 3 pixels wide. For a stem
        // straight up by 40 pixels it is (-1.5, 0). The floor on `len` avoids a division by zero
        // when the view looks straight down the stem.
        const Vector2 n2{-d.y / len * 1.5f, d.x / len * 1.5f};
        stem.corners[0] = *base - n2;
        stem.corners[1] = *base + n2;
        stem.corners[2] = *top + n2;
        stem.corners[3] = *top - n2;
        stem.color = hr::Color::Hex(0x51cf66);
        l.quads.push_back(stem);
      }
      quad(l, *top, 7.f, hr::Color::Hex(0x51cf66), square_);
    }
  }
}

void EditorView::drawGizmos() {
  const EditorDocument& doc = dragging_ && moved_ ? working_ : editor_.doc();
  const EditorSelection& sel = editor_.selection();
  if (sel.kind != Kind::Point || sel.index < 0 || sel.index >= static_cast<int>(doc.points.size())) return;
  const Vector3 p = doc.points[sel.index].position;
  hr::Gizmos::color = hr::Color::Hex(0x74c0fc);
  // 24 chords of 15 degrees each form a circle of radius 4, level at the point's height.
  const int n = 24;
  for (int k = 0; k < n; ++k) {
    const float a0 = 6.2831853f * k / n, a1 = 6.2831853f * (k + 1) / n;
    hr::Gizmos::DrawLine(p + Vector3{std::cos(a0), 0, std::sin(a0)} * 4.f, p + Vector3{std::cos(a1), 0, std::sin(a1)} * 4.f);
  }
}
