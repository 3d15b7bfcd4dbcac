#pragma once
#include <any>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "framework/singleton/TMonoSingleton.h"
#include "game/player/SpeedType.h"

namespace hr {
class Collider;
}
class CameraCtl2;

// The tube ride's racer. Its root follows the waypoints at a speed that rises to a cap; its
// visible body, a child, is pushed sideways by the finger and sticks to the "Road"-layer
// surface under it, so it slides up the side boards and round the tunnels. Contacts switch it
// between road, side board, tunnel and air and ask the camera for its view. It drives nothing
// else: coins, the finish and the panels are the scene's.
//
// Waypoints of this ride: the right axis is the direction of travel, the forward axis the
// track's up.
class PlayerCtl : public Korvane::Game::TMonoSingleton<PlayerCtl> {
  HR_COMPONENT(PlayerCtl)

 public:
  hr::Ref<CameraCtl2> cameraCtl;
  hr::Ref<hr::Transform> body;
  hr::Ref<hr::Transform> rayPoint;  // the surface probe runs along its down axis
  float inputDir = 0.f;
  float maxSpeed = 5.f;
  float speed = 5.f;
  float forwarRotateSpeed = 10.f;
  int curWayIndex = 0;
  bool inRoad = true;
  bool inSlider = false;
  bool inAir = false;
  bool inSuidao = false;
  int sliderSide = 1;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void TriggerEnter(hr::Collider& other);
  void TriggerExit(hr::Collider& other);
  void SetDir(hr::Vector2 dir);
  void SetSpeedType(SpeedType type);
  bool OnMessage(const std::string& method, const std::any& value) override;

  // The index stays on the last waypoint; the ride is over once the root has passed it.
  bool PassedLastWaypoint() const;

  void visit(hr::FieldVisitor& v) override;

 private:
  void moveBody(float dt);
  bool probeHit_ = false;  // the probe found a surface this frame
};
