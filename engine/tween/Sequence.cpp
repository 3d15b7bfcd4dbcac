/*
 * Builds the list of items a sequence plays, each with a start time and either a child tween or a
 * callback. Insert and InsertCallback store the items; Append, Join and AppendCallback only work
 * out the time to pass on. The cursor marks the end of the timeline so far, and lastAppendAt the
 * start of the last appended tween.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/TweenState.h"

namespace hr {
namespace {

bool editable(const std::shared_ptr<TweenState>& s) {
  if (!s) return false;
  if (s->started || s->dead) {
    Debug::LogWarning("Tween: a sequence can't change once it has started");
    return false;
  }
  return true;
}

// Takes `t` away from the module; false when it can't join a timeline.
bool take(const Tween& t, TweenState* seq, const std::shared_ptr<TweenState>& child) {
  if (!child || child->dead || child->owned || child->started || child.get() == seq) {
    Debug::LogWarning("Tween: only a fresh tween can join a sequence");
    return false;
  }
  (void)t;
  if (Engine* e = Engine::currentOrNull()) TweenModule::Of(*e).adopt(child.get());
  // Set here too, so the child counts as owned even when there is no current engine.
  child->owned = true;
  return true;
}

}  // namespace

Sequence Sequence::Create() {
  auto s = std::make_shared<TweenState>();
  s->isSequence = true;
  s->ease = Ease::Linear;
  Engine& e = Engine::current();
  s->createdFrame = e.time().frameCount;
  TweenModule::Of(e).add(s);
  return Sequence(s);
}

Sequence& Sequence::Insert(float at, const Tween& t) {
  // The sequence is checked first: if it can't change, the tween isn't taken and goes on running
  // alone.
  if (!editable(state_) || !take(t, state_.get(), t.state_)) return *this;
  at = std::max(at, 0.f);
  state_->items.push_back({at, t.state_, nullptr});
  // The cursor only moves forward. After a 1 s Append, a 0.2 s tween inserted at 0.5 ends at 0.7
  // and the cursor stays at 1.
  state_->cursor = std::max(state_->cursor, at + t.state_->span());
  // Keep the timeline ordered so earlier items always run first.
  std::stable_sort(state_->items.begin(), state_->items.end(),
                   [](const TweenState::Item& a, const TweenState::Item& b) { return a.at < b.at; });
  return *this;
}

Sequence& Sequence::Append(const Tween& t) {
  if (!state_) return *this;
  float at = state_->cursor;
  size_t before = state_->items.size();
  Insert(at, t);
  // An unchanged count means Insert refused the tween; a later Join then still lines up with the
  // last one accepted.
  if (state_->items.size() != before) state_->lastAppendAt = at;
  return *this;
}

Sequence& Sequence::Join(const Tween& t) {
  if (!state_) return *this;
  return Insert(state_->lastAppendAt, t);
}

Sequence& Sequence::AppendInterval(float seconds) {
  // Only the cursor moves and no item is stored.
  if (editable(state_)) state_->cursor += std::max(seconds, 0.f);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback cb) { return InsertCallback(state_ ? state_->cursor : 0.f, std::move(cb)); }

// The cursor stays where it is, even when `at` lies beyond it, so a tween appended next may begin
// before this callback's time.
Sequence& Sequence::InsertCallback(float at, Callback cb) {
  if (!editable(state_)) return *this;
  TweenState::Item it;
  it.at = std::max(at, 0.f);
  it.call = std::move(cb);
  state_->items.push_back(std::move(it));
  // Being stable, the sort keeps items with equal times in the order they were added.
  std::stable_sort(state_->items.begin(), state_->items.end(),
                   [](const TweenState::Item& a, const TweenState::Item& b) { return a.at < b.at; });
  return *this;
}

}  // namespace hr
