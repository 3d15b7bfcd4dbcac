/*
 * Turns a press, drag and release into a unit direction and a speed type for the racer. A press
 * sets the stick's centre in _stickPos, the move handler measures the finger against the ring and
 * sends the result, and the release recentres the dot and sends a stop with a straight-ahead
 * direction. Refit has to run first, since it sets the radius that bounds the dot.
 */
#include "game/player/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

void Joystick::Awake() { Refit(); }

void Joystick::Refit() {
  _radius = ring ? ring->rect().width * 0.5f : 0.f;
  // A fixed stick shows where to put the thumb; a following one shows only under a finger.
  if (cg) cg->alpha = joystickType == JoystickType::FOLLOW ? 0.f : 1.f;
  if (joystickType == JoystickType::FIXED && dot && ring) dot->set_anchoredPosition(ring->anchoredPosition());
}

void Joystick::Update() {
  // Start and move both run in the frame of the press.
  if (hr::Input::GetMouseButtonDown(0)) _touchStartEvent();
  if (hr::Input::GetMouseButton(0)) _touchMoveEvent();
  if (hr::Input::GetMouseButtonUp(0)) _touchEndEvent();
}

hr::Vector2 Joystick::localPoint() {
  hr::Vector3 p = hr::Input::mousePosition();
  hr::Vector2 local;
  auto* rect = dynamic_cast<hr::RectTransform*>(transform());
  hr::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {p.x, p.y}, uiCamera.get(), local);
  return local;
}

void Joystick::_touchStartEvent() {
  if (!player) return;
  hr::Vector2 L = localPoint();
  if (joystickType == JoystickType::FOLLOW) {
    _stickPos = L;
    if (cg) cg->alpha = 0.f;
    _touchLocation = L;
    if (ring) ring->set_anchoredPosition(L);
    if (dot) dot->set_anchoredPosition(L);
  } else {
    // A fixed stick keeps its centre on the ring wherever the finger lands; the press moves the
    // dot just when it falls inside the ring.
    hr::Vector3 rp = ring ? ring->localPosition() : hr::Vector3();
    _stickPos = hr::Vector2(rp.x, rp.y);
    if (hr::Vector2::Distance(L, _stickPos) < _radius && dot) dot->set_anchoredPosition(L);
  }
}

void Joystick::_touchMoveEvent() {
  hr::Vector2 L = localPoint();
  // A finger still on its starting point steers nothing; the racer keeps its direction.
  if (joystickType == JoystickType::FOLLOW && L.x == _touchLocation.x && L.y == _touchLocation.y) return;
  hr::Vector2 ringPos = ring ? ring->anchoredPosition() : hr::Vector2();
  hr::Vector2 offset = L - ringPos;
  float m = offset.magnitude();
  hr::Vector2 target = _stickPos + offset;
  hr::Vector2 dir = (target - ringPos).normalized();
  // Inside the ring the dot sits under the finger; beyond it the dot stays on the rim. With a
  // radius of 40 and an offset of (30, 40), 50 long, it lands (24, 32) from the centre.
  if (dot) dot->set_anchoredPosition(m < _radius ? target : _stickPos + dir * _radius);
  // The racer gets the angle of the push, not its distance.
  if (player) UpdatePlayerInput(SpeedType::FAST, dir);
}

void Joystick::_touchEndEvent() {
  if (dot && ring) dot->set_anchoredPosition(ring->anchoredPosition());
  if (joystickType == JoystickType::FOLLOW && cg) cg->alpha = 0.f;
  if (player) UpdatePlayerInput(SpeedType::STOP, hr::Vector2(0.f, 1.f));
}

void Joystick::UpdatePlayerInput(SpeedType _type, hr::Vector2 _dir) {
  if (!player) return;
  player->gameObject()->SendMessage("SetSpeedType", _type);
  player->gameObject()->SendMessage("SetDir", _dir);
}

bool Joystick::IsInDeathArea() {
  // deathArea is a fraction of the radius: 0.1 with a radius of 50 covers 5 units around
  // _touchLocation.
  return hr::Vector2::Distance(_touchLocation, localPoint()) <= deathArea * _radius;
}

void Joystick::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("dot", dot);
  v("ring", ring);
  v("player", player);
  v("joystickType", joystickType);
  v("directionType", directionType);
  v("deathArea", deathArea);
  v("uiRoot", uiRoot);
  v("uiCamera", uiCamera);
  v("cg", cg);
}
