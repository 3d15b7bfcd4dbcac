/*
 * Lays a chain of waypoint objects along the curve through the control points, then removes those
 * points. Build takes the names first, since the search for the control points uses the folder
 * name, and then fills `path`, `sequence` and `parent`, which the later steps work from. The
 * editor drawing shares the first three steps but creates nothing.
 */
#include "game/track/editor/SplinePathWaypoints.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "game/track/editor/AIWaypointEditor.h"
#include "game/track/editor/SplineCalculation.h"

void SplinePathWaypoints::Awake() {
  // The base Awake is not called, so with `active` off `sequence` is not recomputed here.
  if (active) Build();
}

void SplinePathWaypoints::Start() {
  if (!show || !active) return;
  for (int k = 1;; ++k) {
    hr::GameObject* wp = hr::GameObject::Find("/" + m_waypointFolder + "/WP_" + std::to_string(k));
    if (!wp) break;
    if (auto* r = wp->GetComponent<hr::Renderer>()) r->set_enabled(true);
  }
}

void SplinePathWaypoints::OnDrawGizmos() {
  if (!active || (hr::Application::isPlaying() && !show)) return;
  TakeNames();
  FindControlPoints();
  ComputeSequence();
  DrawSequence();
}

void SplinePathWaypoints::Build() {
  TakeNames();
  FindControlPoints();
  ComputeSequence();
  FindFolder();
  // Returning here leaves the control points in place.
  if (!parent) {
    hr::Debug::LogError("SplinePathWaypoints: there is no folder object \"" + m_waypointFolder + "\"");
    return;
  }
  if (!sequence.empty()) {
    hr::GameObject* source = hr::Resources::LoadTemplate(m_waypointPreName);
    if (!source) {
      hr::Debug::LogError("SplinePathWaypoints: there is no template \"" + m_waypointPreName + "\"");
    } else {
      Generate(parent.get(), [source] { return hr::Instantiate(source); });
    }
  }
  // Has to come last: Generate copies scale and tag from the control points.
  RemoveControlPoints();
}

void SplinePathWaypoints::TakeNames() {
  if (auto* names = GetComponent<AIWaypointEditor>()) {
    m_waypointPreName = names->preName;
    m_waypointFolder = names->folderName;
  }
}

void SplinePathWaypoints::FindControlPoints() {
  path.clear();
  // The first missing number ends the search: with WP_1, WP_2 and WP_4 present, two points are
  // found.
  for (int k = 1;; ++k) {
    hr::GameObject* wp = hr::GameObject::Find("/" + m_waypointFolder + "/WP_" + std::to_string(k));
    if (!wp) break;
    path.emplace_back(wp->transform());
  }
  basePointCount = static_cast<int>(path.size());
}

void SplinePathWaypoints::ComputeSequence() { FillSequence(); }

void SplinePathWaypoints::FindFolder() {
  hr::GameObject* f = hr::GameObject::Find(m_waypointFolder);
  parent = f ? f->transform() : nullptr;
}

int SplinePathWaypoints::Generate(hr::Transform* under, const std::function<hr::GameObject*()>& make) {
  const int points = static_cast<int>(sequence.size());
  const int last = loop ? points - 1 : points;  // a loop's closing point is its first again
  hr::Transform* previous = nullptr;
  int made = 0;
  for (int c = 1; c <= last; ++c) {
    hr::GameObject* go = make();
    if (!go) break;
    hr::Transform* t = go->transform();
    t->SetParent(under, true);
    t->SetPositionAndRotation(sequence[static_cast<size_t>(c - 1)], hr::Quaternion::identity());
    go->set_name(m_waypointPreName + "_" + std::to_string(c));
    // A waypoint can be aimed only once the next one has its position, so each turn of the loop
    // aims the one before.
    if (previous) previous->LookAt(t->position());
    // The control point that starts this point's segment.
    const int seg = static_cast<int>(std::ceil(static_cast<double>(c) / (steps + 1))) - 1;
    // With `steps` at 5, c = 1 to 6 give segment 0, and c = 7, the second control point itself,
    // gives 1. Dividing as integers would give -1 for c = 1. On an open curve the last point gets
    // the last control point.
    if (seg >= 0 && seg < static_cast<int>(path.size()) && path[static_cast<size_t>(seg)]) {
      hr::Transform* cp = path[static_cast<size_t>(seg)].get();
      t->set_localScale(cp->localScale());
      go->set_tag(cp->gameObject()->tag());
    }
    if (auto* r = go->GetComponent<hr::Renderer>()) r->set_enabled(show);
    previous = t;
    ++made;
  }
  // The last waypoint has nothing ahead to face: it keeps the heading of the one before.
  if (made > 0 && under->childCount() >= 2)
    under->GetChild(under->childCount() - 1)->set_forward(under->GetChild(under->childCount() - 2)->forward());
  return made;
}

void SplinePathWaypoints::RemoveControlPoints() {
  for (auto& t : path) {
    if (!t) continue;
    // The new name takes the object out of the WP_ search for as long as it still exists.
    t->gameObject()->set_name(t->gameObject()->name() + "_original");
    hr::Destroy(t->gameObject());
  }
}

void SplinePathWaypoints::visit(hr::FieldVisitor& v) {
  SplinePath::visit(v);
  v("active", active);
  v("show", show);
  v("m_waypointPreName", m_waypointPreName);
  v("m_waypointFolder", m_waypointFolder);
  v("parent", parent);
  v("basePointCount", basePointCount);
}
