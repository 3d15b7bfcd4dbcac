/*
 * Adds points to a folder and sets points, or this object, onto the road. Both drops go through
 * roadBelow, a ray cast straight down against the "Road" layer, and whatever finds no road keeps
 * its pose.
 */
#include "game/track/editor/TestWayPointSpawner.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kRayLength = 1000.f;
constexpr float kAboveRoad = 0.555f;

bool roadBelow(hr::Vector3 from, hr::RaycastHit& hit) {
  return hr::Physics::Raycast(from, hr::Vector3::down(), hit, kRayLength, hr::LayerMask::GetMask({"Road"}));
}

// The whole number in the piece of `name` between its first and second "P", as a split at
// the letter reads it.
bool pointNumber(const std::string& name, int& out) {
  const size_t p = name.find('P');
  if (p == std::string::npos) return false;
  const size_t end = name.find('P', p + 1);
  const std::string piece = name.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
  auto [rest, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), out);
  // P12 gives 12 and P3P7 gives 3, while P5x and a bare P are refused. `out` may have been written
  // even then, so use it only on true.
  return !piece.empty() && ec == std::errc() && rest == piece.data() + piece.size();
}

}  // namespace

void TestWayPointSpawner::SpawnPoint() {
  hr::Transform* t = transform();
  if (t->childCount() == 0) return;
  hr::Transform* last = t->GetChild(t->childCount() - 1);
  hr::GameObject* copy = hr::Instantiate(last->gameObject(), t);
  copy->transform()->SetPositionAndRotation(last->position() + last->forward() * 80.f, last->rotation());
  // The copy is already counted: beside P1, P2 and P3 it becomes P4.
  copy->set_name("P" + std::to_string(t->childCount()));
}

bool TestWayPointSpawner::MakePointDownOnFloor(std::string* error) {
  hr::Transform* t = transform();
  if (t->childCount() == 0) return true;
  int base = 0;
  const std::string& first = t->GetChild(0)->gameObject()->name();
  if (!pointNumber(first, base)) {
    const std::string why = "MakePointDownOnFloor: the first child must be named P and a whole number (it is \"" +
                            first + "\"); nothing was moved";
    hr::Debug::LogError(why);
    if (error) *error = why;
    return false;
  }
  for (int i = 0; i < t->childCount(); ++i) {
    hr::Transform* child = t->GetChild(i);
    hr::RaycastHit hit;
    if (roadBelow(child->position(), hit)) {
      // Lifted along the up axis the child has before set_up tilts it, so on a slope swapping the
      // two calls would change the position.
      child->set_position(hit.point + child->up() * kAboveRoad);
      child->set_up(hit.normal);
    }
    // Runs for points without road too, which keeps the numbers gapless: three children starting
    // at P5 become P5, P6, P7.
    child->gameObject()->set_name("P" + std::to_string(base + i));
  }
  return true;
}

bool TestWayPointSpawner::MakeAccFownFloor() {
  hr::RaycastHit hit;
  if (!roadBelow(transform()->position(), hit)) return false;
  transform()->set_position(hit.point + transform()->up() * kAboveRoad);
  // Forward, not up, follows the normal here, as on the track's waypoints.
  transform()->set_forward(hit.normal);
  return true;
}

void TestWayPointSpawner::visit(hr::FieldVisitor& v) { v("wayPointParent", wayPointParent); }
