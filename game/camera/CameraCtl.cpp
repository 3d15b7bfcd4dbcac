/*
 * The setters write one mount to chase, `followPos`, and three flags, and the two update methods
 * read them to move the rig. UpdateFollowCameraPos2 tests death first, then score, then start. No
 * setter clears a flag, so death overrides score and score overrides following whatever is called
 * later. Each update call covers a share of the way still left, so the motion slows as it nears
 * its goal.
 */
#include "game/camera/CameraCtl.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "framework/timer/Timer.h"
#include "game/camera/CameraShakes.h"

using hr::Quaternion;
using hr::Transform;
using hr::Vector3;

void CameraCtl::Awake() { cameraFollow = transform()->parent(); }

// Snaps the rig onto the mount instead of easing, so the following starts with no distance to make
// up.
void CameraCtl::SetReady() {
  followPos = readyPos;
  if (cameraFollow && readyPos) cameraFollow->SetPositionAndRotation(readyPos->position(), readyPos->rotation());
}

void CameraCtl::SetIdle() {
  // With a 0.02 s step this turns the rig 0.4 of the remaining way per call.
  cameraRotateSpeed = 20.f;
  isStart = true;
  followPos = idlePos;
}

void CameraCtl::SetCar() { followPos = carPos; }

void CameraCtl::SetFinish() {
  followPos = finishPos;
  StopShake();
}

void CameraCtl::SetScore() { isScore = true; }

void CameraCtl::SetDie() {
  isDie = true;
  StopShake();
}

void CameraCtl::StartShake() {
  // Without a shaker the result is null and the handle keeps its value.
  if (auto s = CameraShakes::StartSustained(magn, rough, fadeIn)) shake = s;
}

// The handle is emptied by the call, so SetFinish followed by SetDie fades the shake only once.
void CameraCtl::StopShake() { CameraShakes::StopSustained(shake, fadeOut); }

void CameraCtl::ShakeOnce2() { CameraShakes::Once(6.f, 6.f, 0.f, 0.8f, posInf, rotInf); }

void CameraCtl::ShakeOnce() { CameraShakes::Once(5.f, rough, 0.1f, 0.1f, posInf, rotInf); }

void CameraCtl::setWeather(size_t i, bool active) {
  // A short list or an empty slot is skipped, so callers may pass fixed indices.
  if (i < weatherFx.size() && weatherFx[i]) weatherFx[i]->SetActive(active);
}

void CameraCtl::OpenWeather(bool flag) {
  setWeather(1, flag);
  setWeather(2, flag);
  // Object 0 follows a second later; each call carries its own flag, so overlapping calls
  // settle in the order they were made.
  hr::Ref<CameraCtl> self(this);
  Korvane::Game::Timer::S()->DelayCall(
      1.f,
      [self, flag] {
        // The camera may be destroyed during the second of waiting, hence the test.
        if (self) self->setWeather(0, !flag);
      },
      gameObject(), nullptr);
}

void CameraCtl::CloseAllWeather() {
  for (size_t i = 0; i < 3; ++i) setWeather(i, false);
}

void CameraCtl::UpdateFollowCameraPos2() {
  Transform* rig = cameraFollow;
  if (!rig) return;
  if (isDie) {
    if (!diePos) return;
    // The view hangs 6 above and 5 to the right of the wreck; LookAt runs each call because both
    // rig and wreck can move.
    Vector3 target = diePos->position() + Vector3::up() * 6.f + diePos->right() * 5.f;
    rig->set_position(Vector3::Lerp(rig->position(), target, hr::Time::deltaTime() * 5.f));
    rig->LookAt(diePos->position(), Vector3::up());
    return;
  }
  const float step = hr::Time::fixedDeltaTime();
  if (isScore) {
    if (!scorePos) return;
    // Parented once. The local pose then eases to zero while `scorePos` itself circles the target,
    // so the rig closes in and orbits together.
    if (rig->parent() != scorePos.get()) rig->SetParent(scorePos, true);
    rig->set_localPosition(Vector3::Lerp(rig->localPosition(), Vector3::zero(), step * 10.f));
    rig->set_localRotation(Quaternion::Lerp(rig->localRotation(), Quaternion::identity(), step * 10.f));
    if (targetFollow) scorePos->RotateAround(targetFollow->position(), targetFollow->up(), step * 40.f);
    return;
  }
  if (isStart) {
    if (!followPos) return;
    // Real time, so the follow keeps its pace through the slow motion of a car zone.
    const float real = hr::Time::fixedUnscaledDeltaTime();
    // Within 0.1 of the mount the position rests; the heading below still follows.
    if (Vector3::Distance(followPos->position(), rig->position()) > 0.1f)
      rig->set_position(Vector3::Lerp(rig->position(), followPos->position(), real * cameraFollowSpeed));
    Vector3 forward = Vector3::Lerp(rig->forward(), followPos->forward(), real * cameraRotateSpeed);
    // Only the forward direction is taken from the mount and up is the world's, so a banking mount
    // does not roll the picture.
    rig->set_rotation(Quaternion::LookRotation(forward, Vector3::up()));
    if (skyboxFollow) skyboxFollow->set_position(rig->position());
    return;
  }
  if (targetFollow) rig->RotateAround(targetFollow->position(), targetFollow->up(), step * 40.f);
}

// Plain follow that ignores the three stage flags. It eases the whole rotation, so here the
// mount's roll does reach the rig.
void CameraCtl::UpdateFollowCameraPos() {
  if (!startFollow || !cameraFollow || !followPos) return;
  const float real = hr::Time::fixedUnscaledDeltaTime();
  Transform* rig = cameraFollow;
  rig->set_position(Vector3::Lerp(rig->position(), followPos->position(), real * cameraFollowSpeed));
  rig->set_rotation(Quaternion::Lerp(Quaternion::Euler(rig->eulerAngles()), Quaternion::Euler(followPos->eulerAngles()),
                                     real * cameraRotateSpeed));
}

// `shake` is left out: it is a live handle, held only from StartShake to StopShake.
void CameraCtl::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("blur", blur);
  v("weatherFx", weatherFx);
  v("cameraFollowSpeed", cameraFollowSpeed);
  v("cameraRotateSpeed", cameraRotateSpeed);
  v("cameraFollow", cameraFollow);
  v("skyboxFollow", skyboxFollow);
  v("targetFollow", targetFollow);
  v("targetRot", targetRot);
  v("followPos", followPos);
  v("idlePos", idlePos);
  v("idlePos_Standard", idlePos_Standard);
  v("jumpPos", jumpPos);
  v("carPos", carPos);
  v("finishPos", finishPos);
  v("scorePos", scorePos);
  v("readyPos", readyPos);
  v("flipPos", flipPos);
  v("diePos", diePos);
  v("deltaPos", deltaPos);
  v("startFollow", startFollow);
  v("magn", magn);
  v("rough", rough);
  v("fadeIn", fadeIn);
  v("fadeOut", fadeOut);
  v("posInf", posInf);
  v("rotInf", rotInf);
  v("isStart", isStart);
  v("isScore", isScore);
  v("isDie", isDie);
}
