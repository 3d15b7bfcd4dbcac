#include "engine/tween/TweenState.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace hr {

void TweenState::begin() {
  started = true;
  // Guarded by captured, so a replay after rewind() keeps the timeline and start values of the
  // first play.
  if (isSequence && !captured) lockTimeline();
  if (!captured) {
    captured = true;
    call(capture);
  }
  call(onStart);
}

void TweenState::lockTimeline() {
  float end = 0.f;
  for (auto& it : items) {
    if (it.tween && it.tween->loops < 0) {
      Debug::LogWarning("Tween: a tween that loops forever plays once inside a sequence");
      it.tween->loops = 1;
    }
    end = std::max(end, it.at + (it.tween ? it.tween->span() : 0.f));
  }
  duration = std::max(end, cursor);  // a trailing interval counts
  keepLoopPlayable();
  if (loopType == LoopType::Yoyo) {
    Debug::LogWarning("Tween: sequences loop by restarting; Yoyo ignored");
    loopType = LoopType::Restart;
  }
}

void TweenState::keepLoopPlayable() {
  // Each loop that ends in a step is played out with its callbacks: at 1e-10 s a loop, one
  // frame would never finish (and past a float's digits the position stops moving at all).
  if (loops == 1 || duration <= 0.f || duration >= kMinLoop) return;
  if (isSequence && !started) return;  // its length is known once it starts
  Debug::LogWarning("Tween: a loop of " + FormatNumber(duration) + " s is shorter than the shortest, " +
                    FormatNumber(kMinLoop) + " s; set to it");
  duration = kMinLoop;
}

void TweenState::applyAt(float t) {
  if (isSequence) {
    drive(t * duration);
    return;
  }
  float p = t;
  // Odd loops run backwards: with one loop completed, t = 0.25 is eased as 0.75.
  if (loopType == LoopType::Yoyo && (completedLoops % 2) == 1) p = 1.f - t;
  float eased = curve ? curve(p) : Easing::Evaluate(ease, p, overshoot);
  if (apply) apply(eased);
}

void TweenState::drive(float seqTime) {
  // Items run in timeline order; each child gets exactly the time it has not had yet.
  for (size_t i = 0; i < items.size() && !dead; ++i) {
    Item& it = items[i];
    if (it.at > seqTime) continue;
    if (it.tween) {
      float want = std::min(seqTime - it.at, it.tween->span());
      // An item at 1 with span 2 gets 0.5 when seqTime is 1.5; if seqTime then jumps to 4, want is
      // capped at 2 and the child receives the remaining 1.5.
      float d = want - it.consumed;
      // The second test lets a zero-length child start, although it has no time to receive.
      if (d > 0.f || (!it.tween->started && want >= 0.f)) {
        it.consumed = want;
        auto child = it.tween;  // keeps it alive through its callbacks
        // Divided by the child's speed because its step() multiplies by it again.
        child->step(std::max(d, 0.f) / std::max(child->speed, 1e-6f));
        if (!child->dead && want >= child->span()) child->kill(true);
      }
    } else if (!it.fired) {
      it.fired = true;
      call(it.call);
    }
  }
}

void TweenState::rewind() {
  started = false;
  delayLeft = delay;
  position = 0.f;
  completedLoops = 0;
  complete = false;
  dead = false;
  for (auto& it : items) {
    it.fired = false;
    it.consumed = 0.f;
    if (it.tween) it.tween->rewind();
  }
}

void TweenState::finish() {
  complete = true;
  dead = true;
  call(onComplete);
  call(onKill);
}

void TweenState::step(float dt) {
  if (dead) return;
  if (targetGone()) {
    dead = true;  // silently: the target's owner is gone, so are the callbacks' subjects
    return;
  }
  if (paused) return;
  dt *= speed;
  if (!started) {
    delayLeft -= dt;
    if (delayLeft > 0.f) return;
    dt = -delayLeft;
    delayLeft = 0.f;
    begin();
    if (ended()) return;
  }
  position += dt;
  int total = loops == 0 ? 1 : loops;
  if (duration <= 0.f) total = 1;  // a zero-length tween can't loop forever
  for (;;) {
    if (duration > 0.f && position < duration) {
      applyAt(position / duration);
      if (!ended()) call(onUpdate);
      return;
    }
    bool last = total > 0 && completedLoops + 1 >= total;
    if (last) {
      applyAt(1.f);
      completedLoops++;
      if (ended()) return;
      call(onUpdate);
      if (ended()) return;
      call(onStepComplete);
      if (ended()) return;
      finish();
      return;
    }
    // End of a loop that is not the last: run it to its end, then wrap.
    applyAt(1.f);
    position -= duration;
    completedLoops++;
    if (isSequence) {
      int done = completedLoops;
      float pos = position;
      rewind();
      completedLoops = done;
      position = pos;
      started = true;
    }
    if (ended()) return;
    call(onStepComplete);
    if (ended()) return;
  }
}

void TweenState::kill(bool completeFirst) {
  if (dead) return;
  if (completeFirst && !targetGone()) {
    if (!started) {
      delayLeft = 0.f;
      begin();
      if (ended()) return;
    }
    // Infinite loops stop at the end of the current one.
    int total = loops == 0 ? 1 : loops;
    if (total > 0) completedLoops = total - 1;
    applyAt(1.f);
    completedLoops++;
    if (ended()) return;
    call(onUpdate);
    if (ended()) return;
    finish();
    return;
  }
  dead = true;
  if (!targetGone()) call(onKill);
}

}  // namespace hr
