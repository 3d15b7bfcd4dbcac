/*
 * Builds tweens and changes their settings; TweenModule does the advancing. Each factory makes a
 * shared TweenState, registers it with the current engine's module and fills in up to two
 * closures: `capture` stores the start value and `apply` writes the value for a given progress.
 * They share the start value through a heap cell, so capture has to run before the first apply.
 * Setters and queries work on that same state through any copy of the handle, and an empty handle
 * is accepted everywhere.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/TweenState.h"

namespace hr {
namespace {

float lerpValue(float a, float b, float t) { return a + (b - a) * t; }
int lerpValue(int a, int b, float t) {
  // Working in double keeps large ints exact and stops b - a from overflowing. Halves round away
  // from zero: 0 to 5 at 0.5 is 2.5, giving 3.
  return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}
Vector2 lerpValue(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
// Unclamped, so a curve that overshoots carries the value past `to`.
Vector3 lerpValue(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color lerpValue(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::shared_ptr<TweenState> make(float duration) {
  auto s = std::make_shared<TweenState>();
  // A negative or NaN duration fails the comparison and becomes 0.
  s->duration = duration > 0.f ? duration : 0.f;
  Engine& e = Engine::current();
  s->createdFrame = e.time().frameCount;
  // The module gets the state here, before any handle exists, which is why a tween runs even if
  // its handle is dropped.
  TweenModule::Of(e).add(s);
  return s;
}

// A tween of a transform value, bound to the transform.
template <class T, class Get, class Set>
Tween transformTween(Transform* t, T to, float duration, Get get, Set set) {
  if (!t) return Tween();
  auto s = make(duration);
  s->hasTarget = true;
  s->target.rebind(t);
  auto from = std::make_shared<T>();
  // The closures hold a bare Transform pointer; the target binding above is what reveals that the
  // transform has been destroyed. `from` is filled late, so the tween starts from the value at
  // capture time, not at creation.
  s->capture = [t, from, get] { *from = get(t); };
  s->apply = [t, from, to, set](float e) { set(t, lerpValue(*from, to, e)); };
  return TweenModule::wrap(s);
}

}  // namespace

Tween Tween::Scale(Transform* t, Vector3 to, float duration) {
  return transformTween(t, to, duration, [](Transform* x) { return x->localScale(); },
                        [](Transform* x, Vector3 v) { x->set_localScale(v); });
}

Tween Tween::Scale(Transform* t, float uniform, float duration) {
  return Scale(t, Vector3(uniform, uniform, uniform), duration);
}

Tween Tween::LocalMove(Transform* t, Vector3 to, float duration) {
  return transformTween(t, to, duration, [](Transform* x) { return x->localPosition(); },
                        [](Transform* x, Vector3 v) { x->set_localPosition(v); });
}

Tween Tween::Move(Transform* t, Vector3 to, float duration) {
  return transformTween(t, to, duration, [](Transform* x) { return x->position(); },
                        [](Transform* x, Vector3 v) { x->set_position(v); });
}

namespace {
template <bool Local>
Tween rotateTween(Transform* t, Vector3 euler, float duration) {
  if (!t) return Tween();
  auto s = make(duration);
  s->hasTarget = true;
  s->target.rebind(t);
  Quaternion to = Quaternion::Euler(euler);
  auto from = std::make_shared<Quaternion>();
  // Local is a template argument, so the start is read in the same space, local or world, that
  // apply writes.
  s->capture = [t, from] { *from = Local ? t->localRotation() : t->rotation(); };
  // Slerp clamps, so overshooting curves stop at the end rotation.
  s->apply = [t, from, to](float e) {
    Quaternion q = Quaternion::Slerp(*from, to, e);
    if (Local) t->set_localRotation(q);
    else t->set_rotation(q);
  };
  return TweenModule::wrap(s);
}
}  // namespace

Tween Tween::LocalRotate(Transform* t, Vector3 euler, float duration) { return rotateTween<true>(t, euler, duration); }
Tween Tween::Rotate(Transform* t, Vector3 euler, float duration) { return rotateTween<false>(t, euler, duration); }

template <class T>
Tween Tween::To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                T to, float duration) {
  // type_identity_t in the signature leaves T to be deduced from `to` alone, which lets callers
  // pass plain lambdas. With an empty getter a float or int starts from 0.
  auto s = make(duration);
  auto from = std::make_shared<T>();
  s->capture = [getter, from] {
    if (getter) *from = getter();
  };
  s->apply = [setter, from, to](float e) {
    if (setter) setter(lerpValue(*from, to, e));
  };
  return Tween(s);
}

// These match the extern declarations in the header. Another value type needs a lerpValue overload
// above as well as both lines.
template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tween::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween Tween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  auto s = make(duration);
  // No capture is set, since the start value is given and not read from anywhere.
  s->apply = [from, to, onValue](float e) {
    if (onValue) onValue(lerpValue(from, to, e));
  };
  return Tween(s);
}

Tween Tween::DelayedCall(float delay, Callback callback, bool ignoreTimeScale) {
  // The wait is the tween's duration, not its start delay, so Duration() reports it. There is
  // nothing to apply; the callback is simply the completion.
  auto s = make(delay);
  s->ease = Ease::Linear;
  s->ignoreTimeScale = ignoreTimeScale;
  s->onComplete = std::move(callback);
  return Tween(s);
}

int Tween::Kill(const Object* target, bool complete) {
  Engine* e = Engine::currentOrNull();
  return e && target ? TweenModule::Of(*e).killTarget(target, complete) : 0;
}

int Tween::KillAll(bool complete) {
  Engine* e = Engine::currentOrNull();
  return e ? TweenModule::Of(*e).killAll(complete) : 0;
}

int Tween::TotalActive() {
  Engine* e = Engine::currentOrNull();
  // Looks the module up directly, and counts 0 if there is none.
  auto* m = e ? e->module<TweenModule>() : nullptr;
  return m ? m->activeCount() : 0;
}

// --- settings: each leaves a dead tween alone ---

Tween Tween::SetEase(Ease ease) const {
  if (state_) {
    state_->ease = ease;
    // Drops a custom curve set earlier, so that the named ease is the one in force.
    state_->curve = nullptr;
  }
  return *this;
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
  if (state_) state_->overshoot = overshoot;
  return SetEase(ease);
}

Tween Tween::SetEase(std::function<float(float)> curve) const {
  if (state_) state_->curve = std::move(curve);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  if (state_ && !state_->started) {
    state_->delay = seconds > 0.f ? seconds : 0.f;
    // Calling this again during the wait restarts it with the full new delay; once the tween has
    // started, the call is ignored.
    state_->delayLeft = state_->delay;
  }
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (state_) {
    // Any negative count means forever and is stored as -1; 0 becomes a single play.
    state_->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    state_->loopType = type;
    state_->keepLoopPlayable();
  }
  return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
  if (state_) state_->ignoreTimeScale = ignore;
  return *this;
}

Tween Tween::SetTarget(const Object* target) const {
  if (state_) {
    // A null target unbinds the tween, so no object's destruction ends it.
    state_->hasTarget = target != nullptr;
    state_->target.rebind(const_cast<Object*>(target));
  }
  return *this;
}

Tween Tween::SetSpeed(float speed) const {
  if (!state_) return *this;
  // Tested first because NaN fails both comparisons below and would end up as speed 0.
  if (std::isnan(speed)) {
    Debug::LogWarning("Tween: a speed of NaN refused");
    return *this;
  }
  if (speed > TweenState::kMaxSpeed) {
    Debug::LogWarning("Tween: a speed of " + FormatNumber(speed) + " is past the most, " +
                      FormatNumber(TweenState::kMaxSpeed) + "; set to it");
    speed = TweenState::kMaxSpeed;
  }
  // Negative speeds become 0; a tween does not play backwards this way.
  state_->speed = speed > 0.f ? speed : 0.f;
  return *this;
}

Tween Tween::OnStart(Callback cb) const {
  // One callback is kept of each kind: setting another replaces the first, here and in the setters
  // below.
  if (state_) state_->onStart = std::move(cb);
  return *this;
}
Tween Tween::OnUpdate(Callback cb) const {
  if (state_) state_->onUpdate = std::move(cb);
  return *this;
}
Tween Tween::OnStepComplete(Callback cb) const {
  if (state_) state_->onStepComplete = std::move(cb);
  return *this;
}
Tween Tween::OnComplete(Callback cb) const {
  if (state_) state_->onComplete = std::move(cb);
  return *this;
}
Tween Tween::OnKill(Callback cb) const {
  if (state_) state_->onKill = std::move(cb);
  return *this;
}

void Tween::Kill(bool complete) const {
  if (state_) {
    auto keep = state_;  // the callbacks may drop the last other handle
    keep->kill(complete);
  }
}

void Tween::Pause() const {
  if (state_) state_->paused = true;
}
void Tween::Play() const {
  if (state_) state_->paused = false;
}

// Asks about the target directly, so the handle reads as dead as soon as the target is gone, even
// if the state is not yet marked dead.
bool Tween::IsActive() const { return state_ && !state_->dead && !state_->targetGone(); }
// False during the start delay; a paused tween is not playing but is still active.
bool Tween::IsPlaying() const { return IsActive() && state_->started && !state_->paused; }
bool Tween::IsComplete() const { return state_ && state_->complete; }
float Tween::Duration() const { return state_ ? state_->duration : 0.f; }
float Tween::Elapsed() const { return state_ ? state_->position : 0.f; }
int Tween::CompletedLoops() const { return state_ ? state_->completedLoops : 0; }

}  // namespace hr
