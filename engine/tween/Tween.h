#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace hr {

class Transform;
struct TweenState;

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every other loop runs backwards
};

// A running tween, delayed call or sequence, and the factory functions that make them.
//
// A Tween is a cheap handle: copies share one animation. The animation runs on its own once
// created (the engine's TweenModule advances it after Update each frame, in game time unless
// SetIgnoreTimeScale(true)); dropping every handle does not stop it. Once it has finished or
// been killed the handle reads as dead (IsActive() false) and further calls on it do nothing.
//
// A tween counts time from the frame after the one that made it (that frame's time had passed
// before it existed), so a 1 s delayed call fires once 1 s has gone by since the call.
// Start values are read when the start delay has passed, so a tween created now moves from
// wherever its target is when it begins. Tweens bound to a target (transform tweens always
// are; value tweens through SetTarget) die silently, with no callbacks, once that target is
// destroyed.
//
//   Tween::Scale(icon, Vector3::one(), 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//   Tween::DelayedCall(1.f, [] { Time::set_timeScale(1.f); });  // one real second
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;  // an empty handle: dead

  // --- transforms ---
  static Tween Scale(Transform* t, Vector3 to, float duration);
  static Tween Scale(Transform* t, float uniform, float duration);
  static Tween LocalMove(Transform* t, Vector3 to, float duration);
  static Tween Move(Transform* t, Vector3 to, float duration);  // world position
  // Rotation to Euler angles (degrees), by the shortest way; local or world.
  static Tween LocalRotate(Transform* t, Vector3 euler, float duration);
  static Tween Rotate(Transform* t, Vector3 euler, float duration);
  // Any rectangle transform with anchoredPosition()/set_anchoredPosition(Vector2).
  template <class Rect>
  static Tween AnchorPos(Rect* rect, Vector2 to, float duration) {
    return To<Vector2>([rect] { return rect->anchoredPosition(); },
                       [rect](Vector2 v) { rect->set_anchoredPosition(v); }, to, duration)
        .SetTarget(rect);
  }

  // --- values through a getter and a setter (float, int, Vector2, Vector3, Color) ---
  // int values are rounded to the nearest whole number on every update.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T to, float duration);
  // A plain float from `from` to `to`, handed to `onValue` on every update.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // --- calls ---
  // Calls `callback` after `delay` seconds, counting real (unscaled) time unless told otherwise.
  static Tween DelayedCall(float delay, Callback callback, bool ignoreTimeScale = true);

  // --- management, on the current engine ---
  // Kills every tween bound to `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Tweens alive (waiting, running or paused), sequences counting once.
  static int TotalActive();

  // --- settings (chainable; each returns this handle) ---
  Tween SetEase(Ease ease) const;
  Tween SetEase(Ease ease, float overshoot) const;
  // A custom curve from normalised time to progress.
  Tween SetEase(std::function<float(float)> curve) const;
  Tween SetDelay(float seconds) const;
  // loops: how many times to play in all; -1 plays forever.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  Tween SetIgnoreTimeScale(bool ignore = true) const;
  // Binds the tween to an object: it dies silently when the object is destroyed.
  Tween SetTarget(const Object* target) const;
  // Playback rate of this tween (1 = normal).
  Tween SetSpeed(float speed) const;

  // --- callbacks ---
  Tween OnStart(Callback cb) const;     // once, when the start delay has passed
  Tween OnUpdate(Callback cb) const;    // after every update that moved the value, the last included
  Tween OnStepComplete(Callback cb) const;  // at the end of every loop
  Tween OnComplete(Callback cb) const;  // once, after the final value is set
  Tween OnKill(Callback cb) const;      // once, when the tween ends for any reason but its target's death

  // --- control ---
  // Ends the tween; with complete=true it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false) const;
  // Jumps to the end value, runs OnComplete and ends (infinite loops end on the current loop).
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;

  // --- state ---
  bool IsActive() const;   // not yet finished or killed
  bool IsPlaying() const;  // active, past its delay and not paused
  bool IsComplete() const; // ended by reaching its end (or Complete)
  float Duration() const;  // one loop, delay excluded
  float Elapsed() const;   // time into the current loop
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return state_ == o.state_; }

 protected:
  friend class Sequence;
  friend class TweenModule;
  explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<TweenState> state_;
};

extern template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween Tween::To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween Tween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
extern template Tween Tween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
extern template Tween Tween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

}  // namespace hr
