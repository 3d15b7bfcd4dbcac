#include "game/track/GroundAlign.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

using hr::Quaternion;
using hr::Vector3;

namespace {
// The road is nearly always right below: a short ray finds it through the physics' grid,
// where a long tilted one sweeps across too many cells and walks the whole world. The
// nearest hit within the short reach is the nearest within the long one.
constexpr float kNear = 8.f, kFar = 500.f;
}  // namespace

void AlignToRoad(const hr::Transform& rayPoint, hr::Transform& body) {
  hr::RaycastHit hit;
  const Vector3 from = rayPoint.position(), down = -rayPoint.up();
  const int road = hr::LayerMask::GetMask("Road");
  if (!hr::Physics::Raycast(from, down, hit, kNear, road) && !hr::Physics::Raycast(from, down, hit, kFar, road)) return;
  Vector3 n = hit.normal;
  Vector3 B = body.forward();
  Quaternion to = Quaternion::LookRotation(Vector3::Cross(n, Vector3::Cross(B, n)), n);
  body.set_rotation(Quaternion::Lerp(body.rotation(), to, 0.1f));
}
