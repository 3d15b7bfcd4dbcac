#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"

union SDL_Event;

namespace hr {

// The window's input as pointer events: mouse, touch (the first finger is the primary button),
// and keyboard/gamepad as one virtual finger. Any steering or speed control puts the finger
// down at the centre of the lower third, as a phone player's thumb would be: Space/Up/W,
// Left/Right, A/D, the gamepad's A, right trigger, d-pad or stick. Steering drags it sideways
// from there (and back when let go, resting just above the touch point, which the on-screen
// stick reads as straight on); letting go of every control lifts it. So steering alone also
// speeds the racer up, as the held finger does on the phone. The finger moves in real time.
class SdlInput : public InputSource {
 public:
  SdlInput(int width, int height) : width_(width), height_(height) {}
  // Window size in pixels (coordinates are converted to bottom-left pixels of this size).
  void resize(int width, int height) { width_ = width; height_ = height; }
  // Feeds one SDL event (called from the window's event loop).
  void handle(const SDL_Event& e);
  void poll(double gameTime, std::vector<PointerEvent>& out) override;
  // Every key, typed text and the wheel, as the engine's keyboard (whatever drives the finger).
  void pollKeys(double gameTime, std::vector<KeyEvent>& out) override;
  // The key's name in the engine's keyboard ("a", "f1", "pageup", "ctrl", "[").
  static std::string KeyName(int sdlKeycode);

  // Virtual finger state, for the window and for tests.
  struct Finger {
    bool down = false;
    float x = 0, y = 0;
  };
  const Finger& virtualFinger() const { return finger_; }

  // Speed of the virtual finger's drag, pixels per second at full tilt.
  static constexpr float kDragSpeed = 420.f;
  // Finger id of the virtual finger, apart from real touches.
  static constexpr int kVirtualFingerId = 1000;

  // The key/pad state that drives the finger (set by handle(); tests set it directly). Each
  // is held while any of its keys is.
  bool keyHold = false, padHold = false;
  bool keyLeft = false, keyRight = false;
  bool padLeft = false, padRight = false;  // d-pad
  float padAxis = 0.f;                     // left stick, -1..1
  float padTrigger = 0.f;                  // right trigger, 0..1
  // Off once the window has closed: the source stays with the engine but says nothing.
  bool enabled = true;
  const KeyBindings* bindings = nullptr;  // the player's keys, when there are any
  // Off, the keys only type (an editor): no key moves or holds the virtual finger.
  bool keysDriveFinger = true;
  // Whether any control of the virtual finger is held.
  bool fingerHeld() const;

  // The game paused: everything the game sees held is lifted (the lifts arrive with the next
  // poll, once the game runs again), and until resume() presses and drags on the screen are
  // dropped; keys and gamepad state are still followed, so a control held on resuming puts
  // the finger down again.
  void suspend();
  void resume();

  // Moves the virtual finger by `dt` seconds of real time and appends its events.
  void stepFinger(float dt, std::vector<PointerEvent>& out);

 private:
  int width_, height_;
  std::vector<PointerEvent> pending_;
  std::vector<KeyEvent> pendingKeys_;
  Finger finger_;
  float anchorX_ = 0, anchorY_ = 0;
  double lastTime_ = -1;
  std::vector<int64_t> fingerIds_;  // SDL finger id per game finger id (-1: free)
  std::vector<Vector2> fingerAt_;   // where each game finger was last
  unsigned keys_ = 0;                // held keys, one bit each (see SdlInput.cpp)
  bool mouseHeld_[3] = {};
  Vector2 mouse_;
  bool suspended_ = false;
  InputDevice fingerDevice_ = InputDevice::Keyboard;  // what last pressed a finger control
};

}  // namespace hr
