/*
 * Re-aims, reverses and renames the track's child objects, and measures a point's sideways
 * distance from a waypoint. The tools leave the `points` list alone.
 */
#include "game/track/WaypointScript.h"

#include <string>

#include "engine/core/GameObject.h"

void WaypointScript::Fun0() {
  hr::Vector3 own = transform()->localEulerAngles();
  for (hr::Transform* child : transform()->children()) {
    hr::Vector3 e = child->localEulerAngles();
    e.y = own.y + 90.f;
    child->set_localEulerAngles(e);
    e = child->localEulerAngles();
    e.x = own.z - 90.f;
    child->set_localEulerAngles(e);
  }
}

void WaypointScript::Fun1() {
  hr::Transform* t = transform();
  const int n = t->childCount();
  for (int i = 0; i < n / 2; ++i) {
    hr::Transform* a = t->GetChild(i);
    hr::Transform* b = t->GetChild(n - 1 - i);
    // The first move shifts the children in between and the second shifts them back: 0 1 2 3
    // becomes 3 1 2 0, then 3 2 1 0.
    a->SetSiblingIndex(n - 1 - i);
    b->SetSiblingIndex(i);
  }
}

void WaypointScript::Fun2() {
  const auto& kids = transform()->children();
  for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->set_name("P" + std::to_string(i));
}

void WaypointScript::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("points", points);
}

float OffsetAcross(const hr::Transform& w, hr::Vector3 p) {
  // Forward is the surface normal and right the race, so across is their cross product.
  hr::Vector3 across = hr::Vector3::Cross(w.forward(), w.right()).normalized();
  // Distance along the race and height drop out: with forward +y and right +x, an offset of (5, 2,
  // -3) gives 3.
  return hr::Vector3::Dot(p - w.position(), across);
}
