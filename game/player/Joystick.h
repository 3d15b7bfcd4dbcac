#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/player/SpeedType.h"

namespace hr {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace hr

enum class JoystickType : int {
  FIXED = 0,   // the stick stays where the scene put it
  FOLLOW = 1,  // the stick moves to where the finger goes down
};

enum class DirectionType : int {
  ALL = 0,
  FOUR = 4,
  EIGHT = 8,
};

// The on-screen stick. It reads the primary pointer every frame and sends the racer's
// object "SetSpeedType" and "SetDir" by name; all positions are in its own rectangle.
class Joystick : public hr::Behaviour {
  HR_COMPONENT(Joystick)

 public:
  hr::Ref<hr::RectTransform> dot;
  hr::Ref<hr::RectTransform> ring;
  hr::Ref<hr::Transform> player;
  JoystickType joystickType = JoystickType::FOLLOW;
  DirectionType directionType = DirectionType::ALL;
  float deathArea = 0.f;
  hr::Ref<hr::RectTransform> uiRoot;
  hr::Ref<hr::Camera> uiCamera;
  hr::Ref<hr::CanvasGroup> cg;

  void Awake() override;
  void Update() override;
  void UpdatePlayerInput(SpeedType _type, hr::Vector2 _dir);
  bool IsInDeathArea();
  // Takes up a new ring size or stick type (a player's setting) between two touches.
  void Refit();
  void visit(hr::FieldVisitor& v) override;

  hr::Vector2 stickPos() const { return _stickPos; }
  float radius() const { return _radius; }

 private:
  void _touchStartEvent();
  void _touchMoveEvent();
  void _touchEndEvent();
  hr::Vector2 localPoint();

  hr::Vector2 _stickPos;
  hr::Vector2 _touchLocation;
  float _radius = 0.f;
};
