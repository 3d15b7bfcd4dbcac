/*
 * Turns SDL events into the pointer and key events the engine polls. handle() queues mouse, touch
 * and key events and keeps what is held on keyboard and gamepad as state; poll() empties the
 * pointer queue, then stepFinger() turns that state into the drag of one virtual finger. Positions
 * are measured from the bottom, unlike SDL's. suspend() queues a lift for each pointer still down
 * and stops the virtual finger until resume().
 */
#include "engine/platform/detail/SdlInput.h"

#include "engine/math/Mathf.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>

namespace hr {

namespace {
// How far the virtual finger drags from where it went down at full tilt, in pixels: enough
// for the on-screen stick to read a plain sideways direction.
constexpr float kMaxDrag = 72.f;
// Resting a little above the touch point, the stick reads "straight on" (no steering).
constexpr float kNeutralRise = 2.f;
constexpr float kStickDeadZone = 0.2f;

// The keys of the virtual finger, one bit each, so letting go of one of two keys for the
// same control keeps it held.
enum KeyBit : unsigned { kSpace = 1, kUp = 2, kW = 4, kLeft = 8, kA = 16, kRight = 32, kD = 64 };
// With Left and A both down, keys_ holds 8 | 16 = 24; letting go of A leaves 8, which kLeftKeys
// still matches.
constexpr unsigned kHoldKeys = kSpace | kUp | kW, kLeftKeys = kLeft | kA, kRightKeys = kRight | kD;

unsigned keyBit(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE: return kSpace;
    case SDLK_UP: return kUp;
    case SDLK_w: return kW;
    case SDLK_LEFT: return kLeft;
    case SDLK_a: return kA;
    case SDLK_RIGHT: return kRight;
    case SDLK_d: return kD;
    default: return 0;
  }
}

bool sameName(const char* a, const std::string& b) {
  if (!a || b.empty() || std::strlen(a) != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A key the player chose: its action's bit (one of the usual keys' bits, so holding it and
// a usual key together reads as one), or 0.
unsigned boundBit(SDL_Keycode k, const KeyBindings* b) {
  if (!b) return 0;
  const char* name = SDL_GetKeyName(k);
  // A key bound to more than one action gets the first match: left, then right, then speed.
  if (sameName(name, b->left)) return kA;
  if (sameName(name, b->right)) return kD;
  if (sameName(name, b->speed)) return kW;
  return 0;
}

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SdlInput::handle(const SDL_Event& e) {
  auto fromTop = [&](int x, int y) {
    // In a window 960 high, y 0 at the top becomes 959 and the bottom row becomes 0.
    return Vector2(static_cast<float>(x), static_cast<float>(height_ - 1 - y));
  };
  // Buttons other than left and right share id 2, which keeps ids within the three slots suspend()
  // goes through.
  auto mouseButton = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2; };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || suspended_) break;  // touches arrive as fingers
      PointerEvent p;
      p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Down : PointerEvent::Up;
      p.id = mouseButton(e.button.button);
      p.device = InputDevice::Mouse;
      p.position = mouse_ = fromTop(e.button.x, e.button.y);
      mouseHeld_[p.id] = p.kind == PointerEvent::Down;
      pending_.push_back(p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || suspended_) break;
      mouse_ = fromTop(e.motion.x, e.motion.y);
      PointerEvent p;
      p.kind = PointerEvent::Move;
      p.position = fromTop(e.motion.x, e.motion.y);
      p.device = InputDevice::Mouse;
      pending_.push_back(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (suspended_) break;
      PointerEvent p;
      p.kind = e.type == SDL_FINGERDOWN ? PointerEvent::Down
               : e.type == SDL_FINGERUP ? PointerEvent::Up
                                        : PointerEvent::Move;
      p.touch = true;
      p.device = InputDevice::Touch;
      // SDL's finger ids are large and arbitrary; the game sees small stable ones.
      auto it = std::find(fingerIds_.begin(), fingerIds_.end(), static_cast<int64_t>(e.tfinger.fingerId));
      if (it == fingerIds_.end()) {
        // A drag or lift without a slot belongs to a finger that suspend() forgot or that went
        // down while suspended.
        if (p.kind != PointerEvent::Down) break;
        // The lowest free slot is reused: with fingers 0 and 1 down, lifting 0 and touching again
        // gives id 0.
        auto freeSlot = std::find(fingerIds_.begin(), fingerIds_.end(), -1);
        if (freeSlot == fingerIds_.end()) freeSlot = fingerIds_.insert(fingerIds_.end(), -1);
        *freeSlot = static_cast<int64_t>(e.tfinger.fingerId);
        it = freeSlot;
      }
      p.id = static_cast<int>(it - fingerIds_.begin());
      if (p.kind == PointerEvent::Up) *it = -1;
      // SDL gives touches as fractions of the window from its top: at 540 by 960, (0.5, 0.25)
      // becomes (270, 720).
      p.position = {Mathf::Clamp(e.tfinger.x, 0.f, 1.f) * static_cast<float>(width_),
                    (1.f - Mathf::Clamp(e.tfinger.y, 0.f, 1.f)) * static_cast<float>(height_)};
      fingerAt_.resize(fingerIds_.size());
      fingerAt_[static_cast<size_t>(p.id)] = p.position;
      pending_.push_back(p);
      break;
    }
    case SDL_TEXTINPUT:
      pendingKeys_.push_back({KeyEvent::Text, e.text.text, 0.f});
      break;
    case SDL_MOUSEWHEEL:
      pendingKeys_.push_back({KeyEvent::Scroll, "", static_cast<float>(e.wheel.y)});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) {
        // Held, a key repeats as presses (an arrow nudging a point along), never as the finger.
        if (e.type == SDL_KEYDOWN && !suspended_) {
          const std::string name = KeyName(e.key.keysym.sym);
          pendingKeys_.push_back({KeyEvent::Up, name, 0.f});
          pendingKeys_.push_back({KeyEvent::Down, name, 0.f});
        }
        break;
      }
      // While suspended, presses are dropped but releases pass, so a key held when the pause began
      // is still reported as let go.
      if (!suspended_ || e.type == SDL_KEYUP)
        pendingKeys_.push_back({e.type == SDL_KEYDOWN ? KeyEvent::Down : KeyEvent::Up, KeyName(e.key.keysym.sym), 0.f});
      // The player's binding goes before the usual meaning: with D bound to left, D steers left.
      // This also runs while suspended, so a key still held at resume() puts the finger down
      // again.
      unsigned bit = !keysDriveFinger ? 0u : boundBit(e.key.keysym.sym, bindings);
      if (keysDriveFinger && !bit) bit = keyBit(e.key.keysym.sym);
      if (!bit) break;
      if (e.type == SDL_KEYDOWN) {
        keys_ |= bit;
        fingerDevice_ = InputDevice::Keyboard;
      } else {
        keys_ &= ~bit;
      }
      keyHold = keys_ & kHoldKeys;
      keyLeft = keys_ & kLeftKeys;
      keyRight = keys_ & kRightKeys;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
      // A chosen speed button replaces A; without one, A holds the finger.
      const bool holds = bindings && !bindings->padSpeed.empty()
                             ? sameName(SDL_GameControllerGetStringForButton(button), bindings->padSpeed)
                             : button == SDL_CONTROLLER_BUTTON_A;
      if (holds) padHold = down;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) padLeft = down;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) padRight = down;
      if (down) fingerDevice_ = InputDevice::Gamepad;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      float v = static_cast<float>(e.caxis.value) / 32767.f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padAxis = std::fabs(v) < kStickDeadZone ? 0.f : Mathf::Clamp(v, -1.f, 1.f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) padTrigger = Mathf::Clamp01(v);
      if (padAxis != 0.f || padTrigger > 0.3f) fingerDevice_ = InputDevice::Gamepad;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // With the pad's state cleared, the next stepFinger() lifts the finger unless a key still
      // holds it.
      padHold = padLeft = padRight = false;
      padAxis = padTrigger = 0.f;
      break;
    default:
      break;
  }
}

// The lifts go through the queue, which poll() empties even while suspended, so the game still
// gets them. The state of held keys and pad controls is left as it is.
void SdlInput::suspend() {
  if (suspended_) return;
  suspended_ = true;
  PointerEvent p;
  p.kind = PointerEvent::Up;
  for (int b = 0; b < 3; ++b)
    if (mouseHeld_[b]) {
      p.id = b;
      p.position = mouse_;
      pending_.push_back(p);
      mouseHeld_[b] = false;
    }
  // Fingers on the glass are forgotten: their later drags and lifts mean nothing to the game.
  p.touch = true;
  for (size_t i = 0; i < fingerIds_.size(); ++i)
    if (fingerIds_[i] != -1) {
      p.id = static_cast<int>(i);
      p.position = fingerAt_[i];
      pending_.push_back(p);
      fingerIds_[i] = -1;
    }
  // poll() does not step the finger while suspended, so its lift must be queued here.
  if (finger_.down) {
    p.id = kVirtualFingerId;
    p.position = {finger_.x, finger_.y};
    pending_.push_back(p);
    finger_.down = false;
  }
}

void SdlInput::resume() {
  suspended_ = false;
  // Makes the next poll() count no time, so the pause does not become finger travel.
  lastTime_ = -1;
}

// Steering alone holds the finger down too. The trigger counts only past 0.3, while the axis
// already had its dead zone set to 0 in handle().
bool SdlInput::fingerHeld() const {
  return keyHold || keyLeft || keyRight || padHold || padLeft || padRight || padAxis != 0.f || padTrigger > 0.3f;
}

void SdlInput::stepFinger(float dt, std::vector<PointerEvent>& out) {
  PointerEvent p;
  p.touch = true;
  p.id = kVirtualFingerId;
  p.device = fingerDevice_;
  if (!fingerHeld()) {
    if (finger_.down) {
      finger_.down = false;
      p.kind = PointerEvent::Up;
      p.position = {finger_.x, finger_.y};
      out.push_back(p);
    }
    return;
  }
  if (!finger_.down) {
    // Middle of the width and a sixth of the height up: (270, 160) at 540 by 960. Steering is
    // measured from this anchor, and the first Move waits for a later call.
    finger_ = {true, static_cast<float>(width_) * 0.5f, static_cast<float>(height_) / 6.f};
    anchorX_ = finger_.x;
    anchorY_ = finger_.y;
    p.kind = PointerEvent::Down;
    p.position = {finger_.x, finger_.y};
    out.push_back(p);
    return;
  }
  float steer = Mathf::Clamp(static_cast<float>(keyRight) - static_cast<float>(keyLeft) +
                                 static_cast<float>(padRight) - static_cast<float>(padLeft) + padAxis,
                             -1.f, 1.f);
  float tx = anchorX_ + steer * kMaxDrag, ty = anchorY_ + kNeutralRise;
  tx = Mathf::Clamp(tx, 0.f, static_cast<float>(width_ - 1));
  float dx = tx - finger_.x, dy = ty - finger_.y, d = std::sqrt(dx * dx + dy * dy);
  // On target no Move is sent, and the division by d below never meets zero.
  if (d <= 0.f) return;
  // A step shorter than the distance scales both parts alike: 18 of 72 pixels goes a quarter of
  // the way, in a straight line.
  float step = kDragSpeed * std::max(dt, 0.f);
  if (step < d) dx *= step / d, dy *= step / d;
  finger_.x += dx;
  finger_.y += dy;
  p.kind = PointerEvent::Move;
  p.position = {finger_.x, finger_.y};
  out.push_back(p);
}

// Left and right modifiers share a name, and other names lose case and spaces: "Keypad 1" becomes
// "keypad1".
std::string SdlInput::KeyName(int sdlKeycode) {
  switch (sdlKeycode) {
    case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    case SDLK_LALT: case SDLK_RALT: return "alt";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
    default: break;
  }
  std::string name;
  for (const char* c = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode)); *c; ++c)
    if (*c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return name;
}

void SdlInput::pollKeys(double gameTime, std::vector<KeyEvent>& out) {
  (void)gameTime;
  out.insert(out.end(), pendingKeys_.begin(), pendingKeys_.end());
  pendingKeys_.clear();
}

void SdlInput::poll(double gameTime, std::vector<PointerEvent>& out) {
  (void)gameTime;  // the finger moves in real time, whatever the game's time scale
  double now = nowSeconds();
  // The first poll counts no time, and a two-second stall moves the finger no further than 0.1 s
  // would.
  float dt = lastTime_ < 0 ? 0.f : static_cast<float>(std::min(now - lastTime_, 0.1));
  lastTime_ = now;
  // Queued events go first, so a lift from suspend() reaches the game before a new Down of the
  // same finger.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  if (enabled && !suspended_) stepFinger(dt, out);
}

}  // namespace hr
