/*
 * Turns queued pointer, key and shortcut events into one frame's input state. Each beginFrame puts
 * polled events behind those already pushed, shows the new ones to the taps, resets the per-frame
 * results, then drains the queues. Draining stops at the first event that must wait, so order
 * survives across frames. Held keys, held buttons and live touches carry over from frame to frame.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace hr {

bool InputState::anyPointerHeld() const {
  // Only the primary finger drives button 0, so the other touches need their own check.
  if (held_[0] || held_[1] || held_[2]) return true;
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
  return false;
}

void InputState::beginFrame(double gameTime) {
  for (auto& s : sources_) {
    std::vector<PointerEvent> evs;
    s->poll(gameTime, evs);
    for (auto& e : evs) queue_.push_back(e);
    std::vector<KeyEvent> keys;
    s->pollKeys(gameTime, keys);
    for (auto& k : keys) keyQueue_.push_back(k);
  }
  // Events held back were tapped in an earlier frame, so tapping starts after them: with 2 waiting
  // and 3 new, indices 2 to 4 are tapped.
  if (keyTap)
    for (size_t i = std::min(keyWaiting_, keyQueue_.size()); i < keyQueue_.size(); ++i) keyTap(keyQueue_[i]);
  shortcuts_.clear();
  shortcuts_.swap(shortcutQueue_);
  if (shortcutTap)
    for (const std::string& s : shortcuts_) shortcutTap(s);
  keysDown_.clear();
  keysUp_.clear();
  keysPressedOrder_.clear();
  text_.clear();
  scroll_ = 0;
  while (!keyQueue_.empty()) {
    const KeyEvent& k = keyQueue_.front();
    if (k.kind == KeyEvent::Down) {
      // Down, Up, Down of one key spreads over three frames. Each break also holds back everything
      // queued behind it, typed text included.
      if (keysUp_.count(k.key)) break;  // let go and pressed again: the press waits a frame
      // A repeated Down for a held key inserts nothing, so it doesn't count as a new press.
      if (keysHeld_.insert(k.key).second) {
        keysDown_.insert(k.key);
        keysPressedOrder_.push_back(k.key);
      }
    } else if (k.kind == KeyEvent::Up) {
      if (keysDown_.count(k.key)) break;  // pressed this frame: it comes up in the next
      if (keysHeld_.erase(k.key)) keysUp_.insert(k.key);
    } else if (k.kind == KeyEvent::Text) {
      text_ += k.key;
    } else {
      scroll_ += k.scroll;
    }
    keyQueue_.pop_front();
  }
  keyWaiting_ = keyQueue_.size();
  if (tap)
    for (size_t i = std::min(waiting_, queue_.size()); i < queue_.size(); ++i) tap(queue_[i]);
  for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
  // Touches that ended last frame are gone; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // These record what has already changed in this call; apply uses them to refuse a second change.
  std::vector<int> changedTouches;
  bool changedButtons[3] = {};
  while (!queue_.empty()) {
    if (!apply(queue_.front(), changedTouches, changedButtons)) break;  // rest waits a frame
    queue_.pop_front();
  }
  waiting_ = queue_.size();
}

// Returns false to leave the event queued for the next frame; true means it is used up, even when
// ignored.
bool InputState::apply(const PointerEvent& e, std::vector<int>& changedTouches, bool (&changedButtons)[3]) {
  if (e.kind == PointerEvent::Down) noteDevice(e.device);
  if (e.touch) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    bool changed = std::count(changedTouches.begin(), changedTouches.end(), e.id) > 0;
    if (e.kind == PointerEvent::Down) {
      if (it != touches_.end() && it->phase != TouchPhase::Ended) return true;  // already down: ignore
      // If the primary finger lifts and another lands in the same frame, button 0 shows the
      // release now and the new press next frame.
      if (changed || (primaryFinger_ < 0 && changedButtons[0])) return false;
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
      changedTouches.push_back(e.id);
      // A later finger is tracked but leaves the mouse alone, and isn't promoted when the primary
      // lifts.
      if (primaryFinger_ < 0) {
        primaryFinger_ = e.id;
        down_[0] = held_[0] = true;
        changedButtons[0] = true;
        mouse_ = e.position;
      }
      return true;
    }
    if (it == touches_.end() || it->phase == TouchPhase::Ended) return true;  // not down: ignore
    if (e.kind == PointerEvent::Move) {
      // Moves add up over the frame: x going 10, 13, 18 gives a delta of 8.
      it->deltaPosition += e.position - it->position;
      it->position = e.position;
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      if (e.id == primaryFinger_) mouse_ = e.position;
      return true;
    }
    if (changed) return false;  // began this frame: end it on the next
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    it->phase = TouchPhase::Ended;
    changedTouches.push_back(e.id);
    if (e.id == primaryFinger_) {
      primaryFinger_ = -1;
      mouse_ = e.position;
      held_[0] = false;
      up_[0] = true;
      changedButtons[0] = true;
    }
    return true;
  }
  if (!valid(e.id)) return true;
  int b = e.id;
  if (e.kind == PointerEvent::Move) {
    mouse_ = e.position;
    return true;
  }
  bool wantDown = e.kind == PointerEvent::Down;
  if (held_[b] == wantDown) {
    mouse_ = e.position;
    return true;
  }
  // Refused before mouse_ is touched, so the position waits along with the button change.
  if (changedButtons[b]) return false;
  changedButtons[b] = true;
  mouse_ = e.position;
  held_[b] = wantDown;
  (wantDown ? down_ : up_)[b] = true;
  return true;
}

}  // namespace hr
