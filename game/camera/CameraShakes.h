#pragma once
#include <memory>

#include "engine/anim/CameraShakeInstance.h"
#include "engine/math/Vector3.h"

// The shake calls both cameras make on the main camera's shaker, written once.
namespace CameraShakes {

// A sustained shake kept alive while inactive, so the held handle stays meaningful; none
// without a shaker.
std::shared_ptr<hr::CameraShakeInstance> StartSustained(float magnitude, float roughness, float fadeIn);
// Fades a held sustained shake out over `fadeOut` and lets it go; nothing when none is held.
void StopSustained(std::shared_ptr<hr::CameraShakeInstance>& shake, float fadeOut);
void Once(float magnitude, float roughness, float fadeIn, float fadeOut, hr::Vector3 posInf, hr::Vector3 rotInf);

}  // namespace CameraShakes
