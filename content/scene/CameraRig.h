#pragma once
#include "content/scene/RacerRig.h"

class CameraCtl;

// The race camera: a rig the follow camera moves, the camera itself (shaken, blurred), the
// three weather objects it carries and the sky follower.
struct CameraRig {
  hr::GameObject* rig = nullptr;
  hr::GameObject* camera = nullptr;
  CameraCtl* ctl = nullptr;

  static CameraRig Build(const RacerRig& racer);
};
