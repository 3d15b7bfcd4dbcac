#include "game/track/GroundAlign.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

using hr::Quaternion;
using hr::Vector3;

void AlignToRoad(const hr::Transform& rayPoint, hr::Transform& body) {
  hr::RaycastHit hit;
  if (!hr::Physics::Raycast(rayPoint.position(), -rayPoint.up(), hit, 500.f, hr::LayerMask::GetMask("Road"))) return;
  Vector3 n = hit.normal;
  Vector3 B = body.forward();
  Quaternion to = Quaternion::LookRotation(Vector3::Cross(n, Vector3::Cross(B, n)), n);
  body.set_rotation(Quaternion::Lerp(body.rotation(), to, 0.1f));
}
