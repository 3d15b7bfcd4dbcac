#include "engine/anim/CameraShakeInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/anim/Noise.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace hr {
namespace {

// A shake past this roughness is noise faster than any frame shows; NaN moves nothing.
constexpr float kMaxRoughness = 1000.f;

float usable(const char* what, float v, float most) {
  if (std::isnan(v)) {
    Debug::LogWarning(std::string("Camera shake: a ") + what + " of NaN refused; 0 instead");
    return 0.f;
  }
  if (std::fabs(v) > most) {
    float to = v > 0.f ? most : -most;
    Debug::LogWarning(std::string("Camera shake: a ") + what + " of " + FormatNumber(v) + " set to " + FormatNumber(to));
    return to;
  }
  return v;
}

// Shakes draw their noise offsets from their own sequence, not the game's generator, so
// shaking the camera never changes what the game's random draws give.
float nextOffset(float range) {
  static uint32_t state = 0x2545F491u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state % 65536u) / 65536.f * range;
}

}  // namespace

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime, float fadeOutTime)
    : magnitude(usable("magnitude", magnitude_, std::numeric_limits<float>::max())),
      roughness(usable("roughness", roughness_, kMaxRoughness)) {
  fadeInDuration_ = std::max(fadeInTime, 0.f);
  fadeOutDuration_ = std::max(fadeOutTime, 0.f);
  // Each shake reads its own stretch of noise, so two shakes never move in step.
  tick_ = nextOffset(200.f);
  seed_ = {nextOffset(64.f), 64.f + nextOffset(64.f), 128.f + nextOffset(64.f)};
  if (fadeInDuration_ > 0.f) {
    fadingIn_ = true;
  } else {
    fade_ = 1.f;
    fadingOut_ = true;  // no fade-in: at full strength now, fading out from here
  }
}

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime)
    : CameraShakeInstance(magnitude_, roughness_, fadeInTime, 0.f) {
  sustain_ = true;
  fadingOut_ = false;
}

void CameraShakeInstance::StartFadeOut(float time) {
  sustain_ = false;
  fadingIn_ = false;
  fadeOutDuration_ = std::max(time, 0.f);
  if (fadeOutDuration_ == 0.f) {
    fade_ = 0.f;
    fadingOut_ = false;
  } else {
    fadingOut_ = true;
  }
}

void CameraShakeInstance::StartFadeIn(float time) {
  sustain_ = true;
  fadingOut_ = false;
  fadeInDuration_ = std::max(time, 0.f);
  if (fadeInDuration_ == 0.f) {
    fade_ = 1.f;
    fadingIn_ = false;
  } else {
    fadingIn_ = true;
  }
}

Vector3 CameraShakeInstance::UpdateShake(float dt) {
  float amp = magnitude * magnitudeModifier * fade_;
  Vector3 offset{Noise::Perlin1(tick_ + seed_.x) * amp, Noise::Perlin1(tick_ + seed_.y) * amp,
                 Noise::Perlin1(tick_ + seed_.z) * amp};
  // The noise slows down as the shake fades, so it settles rather than stops. The noise
  // repeats every 256 units: kept within them, the tick never runs out of digits.
  tick_ = std::fmod(tick_ + dt * roughness * roughnessModifier * fade_, 256.f);
  if (!std::isfinite(tick_)) tick_ = 0.f;

  if (fadingIn_) {
    fade_ += fadeInDuration_ > 0.f ? dt / fadeInDuration_ : 1.f;
    if (fade_ >= 1.f) {
      fade_ = 1.f;
      fadingIn_ = false;
      if (!sustain_) fadingOut_ = true;
    }
  } else if (fadingOut_) {
    fade_ -= fadeOutDuration_ > 0.f ? dt / fadeOutDuration_ : 1.f;
    if (fade_ <= 0.f) {
      fade_ = 0.f;
      fadingOut_ = false;
    }
  }
  return offset;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
  if (fadingIn_) return CameraShakeState::FadingIn;
  if (fadingOut_) return CameraShakeState::FadingOut;
  if (sustain_) return CameraShakeState::Sustained;
  return CameraShakeState::Inactive;
}

}  // namespace hr
