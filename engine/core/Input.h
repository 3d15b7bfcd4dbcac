#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace hr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// The kind of device behind a pointer event: keys and gamepads make a virtual finger.
enum class InputDevice { Unknown, Touch, Mouse, Keyboard, Gamepad };

// A raw pointer event from a backend. Touch events carry a finger id; mouse events use
// button 0..2. Coordinates are pixels from the bottom-left.
struct PointerEvent {
  enum Kind { Down, Move, Up } kind = Down;
  bool touch = false;
  int id = 0;  // finger id or mouse button
  Vector2 position;
  InputDevice device = InputDevice::Unknown;
};

// A keyboard event from a backend or a script: a key going down or up (by name: "a", "7",
// "f1", "left", "pageup", "delete", "return", "escape", "tab", "space", "ctrl", "shift",
// "alt", or the character it types: "[", "-", ...), text typed, or the mouse wheel turned.
struct KeyEvent {
  enum Kind { Down, Up, Text, Scroll } kind = Down;
  std::string key;   // Down, Up: the key's name; Text: the UTF-8 typed
  float scroll = 0;  // Scroll: wheel steps, positive away from the user
};

// The keys and the gamepad button a player chose for the virtual finger, by the names the
// window gives them ("Left", "J", "Space"; the pad's "a", "x", "rightshoulder"). A key named
// here does its action and no other; an empty name leaves that action to its usual keys.
struct KeyBindings {
  std::string left, right, speed;
  std::string padSpeed;  // replaces the pad's A as the button that holds the finger down
};

// Where pointer events come from: SDL, a script, the autopilot, or a test.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Called once at the start of each frame with the game time of that frame.
  virtual void poll(double gameTime, std::vector<PointerEvent>& out) = 0;
  // The same for the keyboard and the wheel; most sources have none.
  virtual void pollKeys(double gameTime, std::vector<KeyEvent>& out) {
    (void)gameTime;
    (void)out;
  }
};

// Per-frame pointer state, as the game sees it.
class InputState {
 public:
  void addSource(std::shared_ptr<InputSource> s) { sources_.push_back(std::move(s)); }
  // Sees each event once, at the frame that first takes it in (pushed since the last frame or
  // polled in this one), in the order the frame queues it: a recording of the run.
  std::function<void(const PointerEvent&)> tap;
  // The same for key events, and for shortcuts.
  std::function<void(const KeyEvent&)> keyTap;
  std::function<void(const std::string&)> shortcutTap;
  void clearSources() { sources_.clear(); }
  // Queues an event for the next frame (tests and backends call this directly too).
  void push(const PointerEvent& e) { queue_.push_back(e); }
  void push(const KeyEvent& e) { keyQueue_.push_back(e); }
  // A key or gamepad button as the window names it ("T", "Return", "PadY"), for the
  // interface's buttons that take it as a shortcut: handed out by the next frame.
  void pushShortcut(const std::string& name) { shortcutQueue_.push_back(name); }
  // The shortcuts this frame took in, in order.
  const std::vector<std::string>& shortcuts() const { return shortcuts_; }
  // Starts a frame: polls sources and applies queued events. An event that would undo a
  // change of the same pointer already made this frame waits for the next frame, so a
  // press is always seen as down, then held, then up.
  void beginFrame(double gameTime);

  bool GetMouseButtonDown(int b) const { return valid(b) && down_[b]; }
  bool GetMouseButton(int b) const { return valid(b) && held_[b]; }
  bool GetMouseButtonUp(int b) const { return valid(b) && up_[b]; }
  Vector3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool anyPointerHeld() const;
  // The keyboard by key name (see KeyEvent): held, gone down this frame, come up this frame.
  // A key pressed and let go between two frames is down in one and up in the next.
  bool GetKey(const std::string& key) const { return keysHeld_.count(key) > 0; }
  bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) > 0; }
  bool GetKeyUp(const std::string& key) const { return keysUp_.count(key) > 0; }
  // The keys gone down this frame, in the order they went.
  const std::vector<std::string>& keysPressed() const { return keysPressedOrder_; }
  // Whether the platform's steering keys make the virtual finger (the game), or only type
  // (an editor).
  bool keysSteer = true;
  // What was typed this frame, and how far the wheel turned.
  const std::string& inputString() const { return text_; }
  float mouseScrollDelta() const { return scroll_; }
  // The device that pressed last (a backend may also name one it sees, such as a gamepad
  // plugged in); the ready screen shows the controls for it. Unknown until then.
  InputDevice device() const { return device_; }
  void noteDevice(InputDevice d) {
    if (d != InputDevice::Unknown) device_ = d;
    if (d == InputDevice::Keyboard) keyboard_ = true;
  }
  // Whether there may be keys to press: true unless the platform knows it is a touch screen
  // alone (a phone's browser), and again from the first key pressed. Words on the screen
  // name keys only then.
  bool hasKeyboard() const { return keyboard_; }
  void setHasKeyboard(bool on) { keyboard_ = on; }
  // The player's keys, read by the window's keyboard and gamepad as they press.
  KeyBindings keyBindings;

 private:
  static bool valid(int b) { return b >= 0 && b < 3; }
  bool apply(const PointerEvent& e, std::vector<int>& changedTouches, bool (&changedButtons)[3]);
  std::vector<std::shared_ptr<InputSource>> sources_;
  std::deque<PointerEvent> queue_;
  std::deque<KeyEvent> keyQueue_;
  size_t keyWaiting_ = 0;  // key events at the front of the queue held back from an earlier frame
  std::vector<std::string> shortcutQueue_, shortcuts_;
  std::set<std::string> keysHeld_, keysDown_, keysUp_;
  std::vector<std::string> keysPressedOrder_;
  std::string text_;
  float scroll_ = 0;
  size_t waiting_ = 0;  // events at the front of the queue held back from an earlier frame
  bool down_[3] = {}, held_[3] = {}, up_[3] = {};
  Vector2 mouse_;
  std::vector<Touch> touches_;
  int primaryFinger_ = -1;  // the touch that drives mouse button 0
  InputDevice device_ = InputDevice::Unknown;
  bool keyboard_ = true;
};

// The common engine's static spelling of the current engine's input.
namespace Input {
bool GetMouseButtonDown(int b);
bool GetMouseButton(int b);
bool GetMouseButtonUp(int b);
Vector3 mousePosition();
bool GetKey(const std::string& key);
bool GetKeyDown(const std::string& key);
bool GetKeyUp(const std::string& key);
const std::string& inputString();
float mouseScrollDelta();
int touchCount();
Touch GetTouch(int i);
InputDevice device();
bool hasKeyboard();
}  // namespace Input

}  // namespace hr
