/*
 * Holds the engine's tweens and steps them once a frame. The list being walked stays fixed during
 * the pass: new tweens wait in added_, while killed or adopted ones are only flagged. After the
 * loop the flagged ones are erased and the waiting ones move over. Killing and counting look
 * through both lists.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>

#include "engine/tween/TweenState.h"

namespace hr {

TweenModule::~TweenModule() = default;

TweenModule& TweenModule::Of(Engine& engine) {
  if (auto* m = engine.module<TweenModule>()) return *m;
  return *engine.addModule<TweenModule>(engine);
}

void TweenModule::add(std::shared_ptr<TweenState> s) {
  if (updating_) added_.push_back(std::move(s));
  else tweens_.push_back(std::move(s));
}

// Only flags the entry, so a sequence can be built inside a tween's callback; afterUpdate skips it
// and erases it later.
void TweenModule::adopt(const TweenState* s) {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t.get() == s) t->owned = true;
}

void TweenModule::afterUpdate(float dt) {
  const float unscaled = engine_.time().unscaledDeltaTime;
  const long frame = engine_.time().frameCount;
  updating_ = true;
  // Callbacks may add tweens (they wait in added_) or kill any tween (it only turns dead).
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->owned || s->dead) continue;
    // The frame that made a tween had its time pass before the tween existed.
    if (s->createdFrame == frame) continue;
    s->step(s->ignoreTimeScale ? unscaled : dt);
  }
  updating_ = false;
  // Runs before the waiting tweens move over, so one of those already killed stays listed until
  // the next pass.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->dead || s->owned || s->targetGone(); });
  for (auto& s : added_) tweens_.push_back(std::move(s));
  added_.clear();
}

int TweenModule::killTarget(const Object* target, bool complete) {
  int n = 0;
  // Collected first, because callbacks run by kill may add tweens and so reallocate the lists.
  std::vector<std::shared_ptr<TweenState>> hit;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->dead && !t->owned && t->hasTarget && t->target.rawObject() == target) hit.push_back(t);
  for (auto& t : hit) {
    // A callback from an earlier kill may have ended this one already; it is then not counted.
    if (t->dead) continue;
    t->kill(complete);
    ++n;
  }
  return n;
}

int TweenModule::killAll(bool complete) {
  std::vector<std::shared_ptr<TweenState>> all;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->dead && !t->owned) all.push_back(t);
  int n = 0;
  for (auto& t : all) {
    if (t->dead) continue;
    t->kill(complete);
    ++n;
  }
  return n;
}

int TweenModule::activeCount() const {
  int n = 0;
  // A tween whose target has gone stays listed until the next pass, so it is left out here.
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->dead && !t->owned && !t->targetGone()) ++n;
  return n;
}

}  // namespace hr
