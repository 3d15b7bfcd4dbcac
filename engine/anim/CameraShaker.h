#pragma once
#include <memory>
#include <vector>

#include "engine/anim/CameraShakeInstance.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace hr {

// Shakes its own transform (normally the camera, under a rig that something else moves).
// Every LateUpdate it sums the offsets of its live shake instances and sets its local position
// to restPositionOffset + the summed position offset and its local rotation to
// Euler(restRotationOffset + the summed rotation offset). Inactive instances marked
// deleteOnInactive are dropped. With no instance left it writes the rest pose once and then
// leaves the transform alone.
class CameraShaker : public Behaviour {
  HR_COMPONENT(CameraShaker)

 public:
  bool executeInEditMode() const override { return true; }
  // Influences given to shakes started without their own.
  Vector3 defaultPosInfluence{0.15f, 0.15f, 0.15f};
  Vector3 defaultRotInfluence{1.f, 1.f, 1.f};
  // The rest pose; taken from the transform's local pose at Start when useStartPoseAsRest.
  Vector3 restPositionOffset;
  Vector3 restRotationOffset;  // Euler degrees
  bool useStartPoseAsRest = true;
  // Shakes count game time by default, so slow motion slows them too.
  bool ignoreTimeScale = false;
  // Scales every shake's offsets: 0 keeps the camera still (a player's setting), 1 as made.
  float strength = 1.f;

  // The most recently started shaker that is still alive, or null.
  static CameraShaker* Instance();

  // A one-off shake: fades in, then straight out.
  std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                 float fadeOutTime);
  std::shared_ptr<CameraShakeInstance> ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                 float fadeOutTime, Vector3 posInfluence, Vector3 rotInfluence);
  // A sustained shake: fades in and holds until StartFadeOut on the returned instance.
  std::shared_ptr<CameraShakeInstance> StartShake(float magnitude, float roughness, float fadeInTime);
  std::shared_ptr<CameraShakeInstance> StartShake(float magnitude, float roughness, float fadeInTime,
                                                  Vector3 posInfluence, Vector3 rotInfluence);
  // Adds a shake made elsewhere.
  std::shared_ptr<CameraShakeInstance> Shake(std::shared_ptr<CameraShakeInstance> shake);

  const std::vector<std::shared_ptr<CameraShakeInstance>>& ShakeInstances() const { return shakes_; }
  // The offsets applied at the last LateUpdate.
  Vector3 positionOffset() const { return posOffset_; }
  Vector3 rotationOffset() const { return rotOffset_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void visit(FieldVisitor& v) override;

 private:
  std::vector<std::shared_ptr<CameraShakeInstance>> shakes_;
  Vector3 posOffset_;
  Vector3 rotOffset_;
  bool wroteRest_ = true;
};

}  // namespace hr
