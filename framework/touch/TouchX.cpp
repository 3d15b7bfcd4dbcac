/*
 * Turns the primary mouse button and the first touch into one set of press, hold and release
 * answers, polled from hr::Input on each call with no state kept between frames. The button is
 * asked first for press state, while a touch takes precedence for position. A press is resolved to
 * an object in two stages: the UI elements under the pointer, then a ray from the main camera into
 * the scene.
 */
#include "framework/touch/TouchX.h"

#include "engine/core/Input.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/UiEventSystem.h"

namespace Korvane::Game {

namespace {

// A device without touch support never reports a touch, so a touch count of at least one
// stands for both conditions.
bool touchAvailable() { return hr::Input::touchCount() >= 1; }

}  // namespace

hr::Vector3 TouchX::curTouchPosition() {
  if (touchAvailable()) {
    hr::Vector2 p = hr::Input::GetTouch(0).position;
    return {p.x, p.y, 0};
  }
  hr::Vector3 m = hr::Input::mousePosition();
  return {m.x, m.y, 0};
}

bool TouchX::GetTouchStay() {
  if (hr::Input::GetMouseButton(0)) return true;
  if (!touchAvailable()) return false;
  hr::TouchPhase ph = hr::Input::GetTouch(0).phase;
  return ph == hr::TouchPhase::Moved || ph == hr::TouchPhase::Stationary;
}

bool TouchX::GetTouchEnd() {
  if (hr::Input::GetMouseButtonUp(0)) return true;
  if (!touchAvailable()) return false;
  return hr::Input::GetTouch(0).phase == hr::TouchPhase::Ended;
}

std::optional<TouchStateX> TouchX::GetTouchBegan(bool ignoreUI) {
  if (!hr::Input::GetMouseButtonDown(0)) {
    // The touch count is tested first so that GetTouch(0) runs only when there is a touch to read.
    if (!touchAvailable() || hr::Input::GetTouch(0).phase != hr::TouchPhase::Began) return std::nullopt;
  }
  const hr::Vector3 p = curTouchPosition();
  hr::GameObject* target = nullptr;
  if (!ignoreUI) {
    std::vector<hr::GameObject*> hits = GetObjectOverUI({p.x, p.y});
    if (!hits.empty()) target = hits.front();
  }
  // Runs when ignoreUI is set or no UI was hit. Without a main camera or a scene hit the press is
  // still reported, with an empty target.
  if (!target) {
    if (hr::Camera* cam = hr::Camera::main()) {
      const int mask = ~hr::LayerMask::bitOf(hr::LayerMask::NameToLayer("UI"));
      hr::RaycastHit hit;
      if (hr::Physics::Raycast(cam->ScreenPointToRay(p), hit, RAY_DISTANCE, mask,
                               hr::QueryTriggerInteraction::Collide) &&
          hit.transform)
        target = hit.transform->gameObject();
    }
  }
  return TouchStateX(p, target);
}

std::vector<hr::GameObject*> TouchX::GetObjectOverUI(hr::Vector2 screenPosition) {
  std::vector<hr::GameObject*> hits = hr::UiEventSystem::RaycastAll(screenPosition);
  for (hr::GameObject* go : hits) {
    hr::Debug::LogWarning("触摸点下有如下UI");
    hr::Debug::LogWarning(go->name());
  }
  return hits;
}

bool TouchX::IsPointerOverUIObject(hr::Vector2 screenPosition) { return !GetObjectOverUI(screenPosition).empty(); }

}  // namespace Korvane::Game
