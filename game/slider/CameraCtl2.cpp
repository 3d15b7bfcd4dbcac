/*
 * Eases a camera rig toward one of three anchors. Entering a state only swaps FollowPos, and the
 * motion itself is one shared step, UpdateIt. That step runs from the racer's LateUpdate, so it
 * reads the anchors after the frame's Update calls have moved them. Start has to record the right
 * anchor's offset before Update applies it.
 */
#include "game/slider/CameraCtl2.h"

#include "engine/core/Time.h"
#include "game/camera/CameraShakes.h"
#include "game/slider/PlayerCtl.h"

using hr::Quaternion;
using hr::Vector3;

void CameraCtl2::Awake() {
  cameraFollow = transform()->parent();
  fsm.AddState("Idle", [this] { OnIdleEnter(); }, [this] { OnIdleUpdate(); }, [this] { OnIdleExit(); });
  fsm.AddState("SliderL", [this] { OnSliderLEnter(); }, [this] { OnSliderLUpdate(); }, [this] { OnSliderLExit(); });
  fsm.AddState("SliderR", [this] { OnSliderREnter(); }, [this] { OnSliderRUpdate(); }, [this] { OnSliderRExit(); });
}

void CameraCtl2::Start() {
  hr::Transform* body = PlayerCtl::S()->body;
  if (SliderPosR && body) offsetPosSlider = SliderPosR->position() - body->position();
}

void CameraCtl2::Update() {
  hr::Transform* body = PlayerCtl::S()->body;
  // Only the position follows the body; the anchor's orientation is left alone, so the side view
  // does not turn with the racer.
  if (SliderPosR && body) SliderPosR->set_position(body->position() + offsetPosSlider);
}

void CameraCtl2::SetIdle() {
  cameraFollowSpeed = 600.f;
  fsm.SetNextState("Idle", false, false);
}

void CameraCtl2::StartShake() {
  // A null result is not stored, so StopShake can still reach a shake that was started earlier.
  if (auto s = CameraShakes::StartSustained(magn, rough, fadeIn)) shake = s;
}

void CameraCtl2::StopShake() { CameraShakes::StopSustained(shake, fadeOut); }

void CameraCtl2::ShakeOnce() { CameraShakes::Once(5.f, rough, 0.1f, 0.1f, posInf, rotInf); }

void CameraCtl2::UpdateFollowCameraPos3() {}

void CameraCtl2::OnIdleEnter() { FollowPos = IdlePos; }
void CameraCtl2::OnIdleUpdate() { UpdateIt(); }
void CameraCtl2::OnIdleExit() {}
void CameraCtl2::OnSliderLEnter() { FollowPos = SliderPosL; }
void CameraCtl2::OnSliderLUpdate() { UpdateIt(); }
void CameraCtl2::OnSliderLExit() {}
void CameraCtl2::OnSliderREnter() { FollowPos = SliderPosR; }
void CameraCtl2::OnSliderRUpdate() { UpdateIt(); }
void CameraCtl2::OnSliderRExit() {}

void CameraCtl2::UpdateIt() {
  const float dt = hr::Time::deltaTime();
  const float s = PlayerCtl::S()->speed;
  // Done in each state, so the idle anchor stays close while a side view is active. The share
  // grows with speed: at speed 3 and a 1/60 s frame it is 0.1 here and 0.5 for the rig below, and
  // at speed 0 neither position moves.
  if (IdlePos && IdlePosFollow)
    IdlePos->set_position(Vector3::Lerp(IdlePos->position(), IdlePosFollow->position(), dt * s * 2.f));
  hr::Transform* rig = cameraFollow;
  if (!rig || !FollowPos) return;
  // About the world origin, as the rig's position is a vector from it.
  rig->set_position(Vector3::Slerp(rig->position(), FollowPos->position(), dt * s * 10.f));
  const Quaternion look = Quaternion::LookRotation(FollowPos->forward(), FollowPos->up());
  rig->set_rotation(Quaternion::Slerp(rig->rotation(), look, dt * cameraFollowSpeed));
}

void CameraCtl2::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("cameraFollowSpeed", cameraFollowSpeed);
  v("cameraFollow", cameraFollow);
  v("skyboxFollow", skyboxFollow);
  v("magn", magn);
  v("rough", rough);
  v("fadeIn", fadeIn);
  v("fadeOut", fadeOut);
  v("posInf", posInf);
  v("rotInf", rotInf);
  v("FollowPos", FollowPos);
  v("IdlePos", IdlePos);
  v("IdlePosFollow", IdlePosFollow);
  v("SliderPosL", SliderPosL);
  v("SliderPosR", SliderPosR);
  v("offsetPosSlider", offsetPosSlider);
}
