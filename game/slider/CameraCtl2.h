#pragma once
#include <memory>

#include "engine/anim/CameraShakeInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/fsm/FSM.h"

// The tube ride's camera. Like the race camera it moves only its rig (the camera's parent);
// its view is a state of `fsm`: "Idle" follows an anchor behind the racer on the road,
// "SliderL" and "SliderR" follow side anchors. The slider controller requests the states and
// steps the machine once after every frame; each state's step is the same follow toward its
// own anchor, at rates that scale with the racer's speed.
class CameraCtl2 : public hr::Behaviour {
  HR_COMPONENT(CameraCtl2)

 public:
  float cameraFollowSpeed = 1.f;
  hr::Ref<hr::Transform> cameraFollow;  // the rig, taken at creation
  hr::Ref<hr::Transform> skyboxFollow;
  std::shared_ptr<hr::CameraShakeInstance> shake;
  float magn = 1.f;
  float rough = 1.f;
  float fadeIn = 1.f;
  float fadeOut = 0.5f;
  hr::Vector3 posInf{0.25f, 0.25f, 0.25f};
  hr::Vector3 rotInf{1.f, 1.f, 1.f};
  hr::Ref<hr::Transform> FollowPos;  // the anchor of the state entered last
  hr::Ref<hr::Transform> IdlePos;
  hr::Ref<hr::Transform> IdlePosFollow;  // what IdlePos is pulled toward
  hr::Ref<hr::Transform> SliderPosL;
  hr::Ref<hr::Transform> SliderPosR;  // kept at a fixed world offset from the racer's body
  Korvane::Game::FSM fsm;
  hr::Vector3 offsetPosSlider;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Rate 600, so the rig takes the anchor's orientation each frame, and "Idle" requested.
  void SetIdle();
  void StartShake();
  void StopShake();
  void ShakeOnce();
  void UpdateFollowCameraPos3();

  void OnIdleEnter();
  void OnIdleUpdate();
  void OnIdleExit();
  void OnSliderLEnter();
  void OnSliderLUpdate();
  void OnSliderLExit();
  void OnSliderREnter();
  void OnSliderRUpdate();
  void OnSliderRExit();

  void visit(hr::FieldVisitor& v) override;

 private:
  // The follow step of every state, toward FollowPos.
  void UpdateIt();
};
