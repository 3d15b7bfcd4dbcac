#pragma once
#include "engine/math/Vector3.h"

namespace hr {

enum class CameraShakeState { FadingIn, FadingOut, Sustained, Inactive };

// One shake: a smooth noise scaled by magnitude and by a fade envelope in [0, 1].
// A one-off shake fades in over its fade-in time and straight back out over its fade-out
// time. A sustained shake fades in and holds until StartFadeOut. The shaker drops an instance
// once it is inactive if deleteOnInactive is set (the default); clear it to keep a sustained
// shake around, e.g. to fade it in again later.
class CameraShakeInstance {
 public:
  CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  // Sustained: fades in over fadeInTime and holds.
  CameraShakeInstance(float magnitude, float roughness, float fadeInTime);

  float magnitude;
  float roughness;
  Vector3 positionInfluence;  // set by the shaker from its defaults unless given
  Vector3 rotationInfluence;  // degrees of rotation per unit of noise
  bool deleteOnInactive = true;
  // Live multipliers of magnitude and roughness (e.g. to swell a held shake).
  float magnitudeModifier = 1.f;
  float roughnessModifier = 1.f;

  // Fades out over `time` seconds (0 ends it at once); a sustained shake stops holding.
  void StartFadeOut(float time);
  // Fades in over `time` seconds (0 at once) and holds.
  void StartFadeIn(float time);

  // One step: returns the noise offset (each axis about [-1, 1] × magnitude × fade) and moves
  // the envelope on by dt.
  Vector3 UpdateShake(float dt);

  CameraShakeState CurrentState() const;
  bool IsShaking() const { return CurrentState() != CameraShakeState::Inactive; }
  bool IsFadingIn() const { return CurrentState() == CameraShakeState::FadingIn; }
  bool IsFadingOut() const { return CurrentState() == CameraShakeState::FadingOut; }
  // The envelope, 0 silent to 1 full.
  float NormalizedFadeTime() const { return fade_; }

 private:
  float fadeInDuration_ = 0.f;
  float fadeOutDuration_ = 0.f;
  float fade_ = 0.f;
  bool sustain_ = false;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  float tick_;
  Vector3 seed_;
};

}  // namespace hr
