#pragma once
#include "content/slider/TubeModel.h"
#include "engine/core/GameObject.h"

class CameraCtl2;
class PlayerCtl;

// The tube ride's racer and camera: the root that follows the waypoints, its body (the round
// rider in a snow tube) with the surface probe and the contact trigger, the camera rig with
// the tube camera, and the camera's anchors.
struct TubeRider {
  hr::GameObject* root = nullptr;
  PlayerCtl* player = nullptr;
  hr::Transform* body = nullptr;
  hr::GameObject* rig = nullptr;
  CameraCtl2* camera = nullptr;

  static TubeRider Build(const TubeModel& model);
};
