#pragma once
// Internal to the tweening library: the shared state behind a Tween handle.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace hr {

struct TweenState {
  using Callback = std::function<void()>;

  // Bounds that keep one frame's work finite: a loop replays at most 1000 times a second at
  // speed 1, and a tween plays at most 100 times faster than its clock.
  static constexpr float kMinLoop = 0.001f;
  static constexpr float kMaxSpeed = 100.f;

  // timing
  float duration = 0.f;
  float delay = 0.f;
  float delayLeft = 0.f;
  float position = 0.f;  // time into the current loop
  float speed = 1.f;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  int completedLoops = 0;
  bool ignoreTimeScale = false;
  long createdFrame = -1;  // not stepped in the frame that made it

  // curve
  Ease ease = Easing::kDefault;
  float overshoot = Easing::kDefaultOvershoot;
  std::function<float(float)> curve;

  // target
  bool hasTarget = false;
  RefBase target;

  // life
  bool started = false;
  bool captured = false;  // start values are read once, loops and sequence replays reuse them
  bool paused = false;
  bool complete = false;
  bool dead = false;
  bool owned = false;  // driven by a sequence, not the module

  // what it animates
  Callback capture;                    // reads the start values
  std::function<void(float)> apply;    // eased progress, may leave [0, 1] for overshooting curves

  Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // sequences
  struct Item {
    float at = 0.f;
    std::shared_ptr<TweenState> tween;
    Callback call;
    bool fired = false;
    float consumed = 0.f;  // time handed to the tween so far
  };
  bool isSequence = false;
  std::vector<Item> items;
  float cursor = 0.f;       // end of the timeline so far
  float lastAppendAt = 0.f; // start of the last appended item (for Join)

  bool targetGone() const { return hasTarget && !target; }
  // Dead, or made so now that its target is gone: checked after every callback, since any
  // of them may destroy the target at once, and nothing may be written through it after.
  bool ended() {
    if (!dead && targetGone()) dead = true;
    return dead;
  }
  // Length of one play including the start delay (one loop when it loops forever).
  float span() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }

  // A tween that loops with a loop shorter than kMinLoop gets that long a loop, with a warning.
  void keepLoopPlayable();
  void step(float dt);
  void kill(bool completeFirst);
  // Back to the start of the first loop, keeping the captured start values (sequence loops).
  void rewind();

 private:
  void begin();
  void applyAt(float t);
  void finish();
  void drive(float seqTime);
  void lockTimeline();
  static void call(const Callback& cb) {
    if (cb) cb();
  }
};

}  // namespace hr
