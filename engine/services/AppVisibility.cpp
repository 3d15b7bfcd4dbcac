/*
 * Keeps the shown state and calls the listeners, in the order they were added, when set() changes
 * it.
 */
#include "engine/services/AppVisibility.h"

namespace hr {

AppVisibility& AppVisibility::of(Engine& engine) {
  if (auto* v = engine.module<AppVisibility>()) return *v;
  return *engine.addModule<AppVisibility>();
}

int AppVisibility::listen(Listener l) {
  listeners_.push_back({nextId_, std::move(l)});
  return nextId_++;
}

void AppVisibility::forget(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
    if (it->id == id) {
      listeners_.erase(it);
      return;
    }
}

void AppVisibility::set(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  // A copy: a listener may forget itself or add another.
  auto now = listeners_;
  // This round's list is fixed: a listener added during it first hears the next change.
  for (auto& e : now) e.fn(shown);
}

}  // namespace hr
