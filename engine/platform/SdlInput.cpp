/*
 * Feeds the game one stream of pointer events from mouse, touch, keyboard and gamepad. handle
 * queues mouse and finger events in pending_, but for keys and pad it just records what is held.
 * poll hands over the queue and then lets stepFinger turn the held state into a virtual finger
 * that presses, drags and lifts. Positions go out with y counted up from the bottom, while SDL
 * counts it down from the top.
 */
#include "engine/platform/SdlInput.h"

#include "engine/math/Mathf.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace hr {

namespace {
// How far the virtual finger drags from where it went down at full tilt, in pixels: enough
// for the on-screen stick to read a plain sideways direction.
constexpr float kMaxDrag = 72.f;
// Resting a little above the touch point, the stick reads "straight on" (no steering).
constexpr float kNeutralRise = 2.f;
// Readings below this become 0 and the rest pass unscaled: 0.15 gives 0, 0.25 gives 0.25.
constexpr float kStickDeadZone = 0.2f;

// A steady clock, so changing the system time cannot bend the finger's speed.
double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SdlInput::handle(const SDL_Event& e) {
  // With a height of 720, row 0 becomes 719 and row 719 becomes 0.
  auto fromTop = [&](int x, int y) {
    return Vector2(static_cast<float>(x), static_cast<float>(height_ - 1 - y));
  };
  auto mouseButton = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
      PointerEvent p;
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up;
      p.id = mouseButton(e.button.button);
      p.position = fromTop(e.button.x, e.button.y);
      pending_.push_back(p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      PointerEvent p;
      p.kind = PointerEvent::Move;
      p.position = fromTop(e.motion.x, e.motion.y);
      pending_.push_back(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      PointerEvent p;
      p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
               : e.type == SDL_FINGERUP ? PointerEvent::Up
                                        : PointerEvent::Move;
      p.touch = true;
      // SDL's finger ids are large and arbitrary; the game sees small stable ones.
      auto it = std::find(fingerIds_.begin(), fingerIds_.end(), static_cast<int64_t>(e.tfinger.fingerId));
      // Motion or release of a finger with no slot is dropped; a press takes a slot.
      if (it == fingerIds_.end()) {
        if (p.kind != PointerEvent::Down) break;
        // -1 marks a free slot, and the lowest is reused. Fingers A and B get ids 0 and 1; if A
        // lifts, the next finger down gets 0 and B keeps 1.
        auto freeSlot = std::find(fingerIds_.begin(), fingerIds_.end(), -1);
        if (freeSlot == fingerIds_.end()) freeSlot = fingerIds_.insert(fingerIds_.end(), -1);
        *freeSlot = static_cast<int64_t>(e.tfinger.fingerId);
        it = freeSlot;
      }
      p.id = static_cast<int>(it - fingerIds_.begin());
      // Freed after p.id is taken, so the Up event still carries the finger's id.
      if (p.kind == PointerEvent::Up) *it = -1;
      // SDL gives finger positions as fractions of the window, so they are scaled to pixels here.
      p.position = {Mathf::Clamp(e.tfinger.x, 0.f, 1.f) * static_cast<float>(width_),
                    (1.f - Mathf::Clamp(e.tfinger.y, 0.f, 1.f)) * static_cast<float>(height_)};
      pending_.push_back(p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_UP:
        case SDLK_w:
          keyHold = down;
          break;
        case SDLK_LEFT:
        case SDLK_a:
          keyLeft = down;
          break;
        case SDLK_RIGHT:
        case SDLK_d:
          keyRight = down;
          break;
        default:
          break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) padHold = down;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) padLeft = down;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) padRight = down;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // The axis runs from -32768 to 32767, so full left lands just below -1; the clamps below
      // trim it.
      float v = static_cast<float>(e.caxis.value) / 32767.f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padAxis = std::fabs(v) < kStickDeadZone ? 0.f : Mathf::Clamp(v, -1.f, 1.f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) padTrigger = Mathf::Clamp01(v);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad that is gone sends no releases, so its held state is cleared here; otherwise the
      // virtual finger could stay down.
      padHold = padLeft = padRight = false;
      padAxis = padTrigger = 0.f;
      break;
    default:
      break;
  }
}

// Adds at most one event per call: Up when the hold ends, Down when it begins, Move while it lasts
// and the finger still has way to go.
void SdlInput::stepFinger(float dt, std::vector<PointerEvent>& out) {
  bool hold = keyHold || padHold || padTrigger > 0.3f;
  PointerEvent p;
  p.touch = true;
  p.id = kVirtualFingerId;
  if (!hold) {
    if (finger_.down) {
      finger_.down = false;
      p.kind = PointerEvent::Up;
      p.position = {finger_.x, finger_.y};
      out.push_back(p);
    }
    return;
  }
  if (!finger_.down) {
    // A press lands at mid-width, a sixth of the way up: (640, 120) in a 1280 by 720 window.
    // Dragging waits for the next call, so Down is reported at the anchor itself.
    finger_ = {true, static_cast<float>(width_) * 0.5f, static_cast<float>(height_) / 6.f};
    anchorX_ = finger_.x;
    anchorY_ = finger_.y;
    p.kind = PointerEvent::Down;
    p.position = {finger_.x, finger_.y};
    out.push_back(p);
    return;
  }
  // Opposite directions cancel, and the same direction from keys and pad together still counts as
  // 1.
  float steer = Mathf::Clamp(static_cast<float>(keyRight) - static_cast<float>(keyLeft) +
                                 static_cast<float>(padRight) - static_cast<float>(padLeft) + padAxis,
                             -1.f, 1.f);
  // The target hangs from the anchor, not from the finger, so holding a direction stops at full
  // drag and letting go brings the finger back.
  float tx = anchorX_ + steer * kMaxDrag, ty = anchorY_ + kNeutralRise;
  tx = Mathf::Clamp(tx, 0.f, static_cast<float>(width_ - 1));
  float dx = tx - finger_.x, dy = ty - finger_.y, d = std::sqrt(dx * dx + dy * dy);
  if (d <= 0.f) return;
  float step = kDragSpeed * std::max(dt, 0.f);
  // Shortens the move to this call's step without turning it: 72 pixels to go and a step of 18
  // scale both parts by a quarter. A longer step lands exactly on the target.
  if (step < d) dx *= step / d, dy *= step / d;
  finger_.x += dx;
  finger_.y += dy;
  p.kind = PointerEvent::Move;
  p.position = {finger_.x, finger_.y};
  out.push_back(p);
}

void SdlInput::poll(double gameTime, std::vector<PointerEvent>& out) {
  (void)gameTime;  // the finger moves in real time, whatever the game's time scale
  double now = nowSeconds();
  // A negative lastTime_ means no earlier poll, so no time has passed. The 0.1 second cap keeps a
  // stalled frame from flinging the finger across.
  float dt = lastTime_ < 0 ? 0.f : static_cast<float>(std::min(now - lastTime_, 0.1));
  lastTime_ = now;
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // enabled governs the virtual finger alone; real pointer events have already been passed on.
  if (enabled) stepFinger(dt, out);
}

}  // namespace hr
