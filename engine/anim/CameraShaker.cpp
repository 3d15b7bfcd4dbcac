/*
 * Adds up the offsets of the running shakes and lays the sum over a rest pose on the object's own
 * transform. The start calls build an instance, fill in its influences and hand it to Shake, which
 * shares it between the caller and the list that LateUpdate walks. Start must take the rest pose
 * before LateUpdate first moves the transform, or a shaken pose would become the rest.
 */
#include "engine/anim/CameraShaker.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace hr {
namespace {
Ref<CameraShaker> g_instance;
}

CameraShaker* CameraShaker::Instance() { return g_instance.get(); }

void CameraShaker::Awake() { g_instance = this; }

void CameraShaker::Start() {
  if (useStartPoseAsRest) {
    restPositionOffset = transform()->localPosition();
    restRotationOffset = transform()->localEulerAngles();
  }
}

void CameraShaker::OnDestroy() {
  // A newer shaker may have replaced this one in Awake; destroying the older must not clear the
  // newer's entry.
  if (g_instance.get() == this) g_instance = nullptr;
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime) {
  return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, defaultPosInfluence, defaultRotInfluence);
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime, Vector3 posInfluence,
                                                             Vector3 rotInfluence) {
  auto s = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime);
  s->positionInfluence = posInfluence;
  s->rotationInfluence = rotInfluence;
  return Shake(std::move(s));
}

std::shared_ptr<CameraShakeInstance> CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
  return StartShake(magnitude, roughness, fadeInTime, defaultPosInfluence, defaultRotInfluence);
}

std::shared_ptr<CameraShakeInstance> CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime,
                                                              Vector3 posInfluence, Vector3 rotInfluence) {
  auto s = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime);
  s->positionInfluence = posInfluence;
  s->rotationInfluence = rotInfluence;
  return Shake(std::move(s));
}

std::shared_ptr<CameraShakeInstance> CameraShaker::Shake(std::shared_ptr<CameraShakeInstance> shake) {
  // A null shake is handed back without being stored, so LateUpdate can use its entries unchecked.
  if (shake) shakes_.push_back(shake);
  return shake;
}

void CameraShaker::LateUpdate() {
  if (shakes_.empty()) {
    if (!wroteRest_) {
      // Back to rest once, then the transform is free for others.
      posOffset_ = rotOffset_ = Vector3::zero();
      transform()->set_localPosition(restPositionOffset);
      transform()->set_localEulerAngles(restRotationOffset);
      wroteRest_ = true;
    }
    return;
  }
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  Vector3 pos, rot;
  for (size_t i = 0; i < shakes_.size();) {
    auto& s = shakes_[i];
    // Checked before the update, so a shake that runs out during UpdateShake still adds that
    // step's offset and leaves on the next LateUpdate. One kept with deleteOnInactive off keeps
    // the list non-empty, and the transform goes on being written.
    if (s->CurrentState() == CameraShakeState::Inactive && s->deleteOnInactive) {
      shakes_.erase(shakes_.begin() + static_cast<long>(i));
      // The erase moved the next shake into slot i, so i stays put.
      continue;
    }
    Vector3 n = s->UpdateShake(dt);
    pos += Vector3::Scale(n, s->positionInfluence);
    rot += Vector3::Scale(n, s->rotationInfluence);
    ++i;
  }
  // With strength 1, noise 0.4 and influence 0.15 on an axis give an offset of 0.06; strength 0
  // holds the rest pose while the envelopes still run on.
  posOffset_ = pos * strength;
  rotOffset_ = rot * strength;
  transform()->set_localPosition(restPositionOffset + posOffset_);
  transform()->set_localEulerAngles(restRotationOffset + rotOffset_);
  wroteRest_ = false;
}

void CameraShaker::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("defaultPosInfluence", defaultPosInfluence);
  v("defaultRotInfluence", defaultRotInfluence);
  v("restPositionOffset", restPositionOffset);
  v("restRotationOffset", restRotationOffset);
  v("useStartPoseAsRest", useStartPoseAsRest);
  v("ignoreTimeScale", ignoreTimeScale);
  v("strength", strength);
}

}  // namespace hr
