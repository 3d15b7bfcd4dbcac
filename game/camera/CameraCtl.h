#pragma once
#include <memory>
#include <vector>

#include "engine/anim/CameraShakeInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/camera/Blur.h"

// The race camera. It moves only its rig (the camera's parent), leaving the camera itself to
// the shake component. The racer drives it through the operations below; it has no
// per-frame behaviour of its own.
class CameraCtl : public hr::Behaviour {
  HR_COMPONENT(CameraCtl)
 public:
  hr::Ref<Blur> blur;
  std::vector<hr::Ref<hr::GameObject>> weatherFx;  // exactly three are used
  float cameraFollowSpeed = 1.f;
  float cameraRotateSpeed = 1.f;
  hr::Ref<hr::Transform> cameraFollow;  // the rig, taken at creation
  hr::Ref<hr::Transform> skyboxFollow;
  hr::Ref<hr::Transform> targetFollow;
  hr::Ref<hr::Transform> targetRot;
  hr::Ref<hr::Transform> followPos;
  hr::Ref<hr::Transform> idlePos;
  hr::Ref<hr::Transform> idlePos_Standard;
  hr::Ref<hr::Transform> jumpPos;
  hr::Ref<hr::Transform> carPos;
  hr::Ref<hr::Transform> finishPos;
  hr::Ref<hr::Transform> scorePos;
  hr::Ref<hr::Transform> readyPos;
  hr::Ref<hr::Transform> flipPos;
  hr::Ref<hr::Transform> diePos;
  hr::Vector3 deltaPos;
  bool startFollow = false;
  std::shared_ptr<hr::CameraShakeInstance> shake;
  float magn = 1.f;
  float rough = 1.f;
  float fadeIn = 1.f;
  float fadeOut = 0.5f;
  hr::Vector3 posInf{0.25f, 0.25f, 0.25f};
  hr::Vector3 rotInf{1.f, 1.f, 1.f};
  bool isStart = false;
  bool isScore = false;
  bool isDie = false;

  void Awake() override;

  void SetReady();
  void SetIdle();
  void SetCar();
  void SetFinish();
  void SetScore();
  void SetDie();
  void StartShake();
  void StopShake();
  void ShakeOnce2();
  void ShakeOnce();
  // Shows weather objects 1 and 2 now when `flag`, and object 0 one second later when not.
  void OpenWeather(bool flag);
  void CloseAllWeather();
  // One step of the follow model: death view, score run-out, following or orbit.
  void UpdateFollowCameraPos2();
  void UpdateFollowCameraPos();

  void visit(hr::FieldVisitor& v) override;

 private:
  void setWeather(size_t i, bool active);
};
