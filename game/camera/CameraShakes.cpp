/*
 * Starts and ends shakes on the shared shaker, and does nothing when there is none.
 */
#include "game/camera/CameraShakes.h"

#include "engine/anim/CameraShaker.h"

namespace CameraShakes {

std::shared_ptr<hr::CameraShakeInstance> StartSustained(float magnitude, float roughness, float fadeIn) {
  hr::CameraShaker* shaker = hr::CameraShaker::Instance();
  if (!shaker) return nullptr;
  auto shake = shaker->StartShake(magnitude, roughness, fadeIn);
  shake->deleteOnInactive = false;
  return shake;
}

void StopSustained(std::shared_ptr<hr::CameraShakeInstance>& shake, float fadeOut) {
  if (!shake) return;
  // Reverses the flag set at the start, so the shaker may drop the shake once it has faded.
  shake->deleteOnInactive = true;
  shake->StartFadeOut(fadeOut);
  shake = nullptr;
}

void Once(float magnitude, float roughness, float fadeIn, float fadeOut, hr::Vector3 posInf, hr::Vector3 rotInf) {
  hr::CameraShaker* shaker = hr::CameraShaker::Instance();
  if (!shaker) return;
  auto s = shaker->ShakeOnce(magnitude, roughness, fadeIn, fadeOut);
  // The influences are set on the returned shake, so other running shakes keep theirs.
  s->positionInfluence = posInf;
  s->rotationInfluence = rotInf;
}

}  // namespace CameraShakes
