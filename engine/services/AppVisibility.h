#pragma once
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace hr {

// Whether the game is on screen: the platform reports the window being minimised or hidden
// and shown again (the page's visibility in a browser); services that care listen. Only a
// change is passed on. Lives on the engine as a module:
//   AppVisibility::of(engine).listen([](bool shown) { ... });
class AppVisibility : public EngineModule {
 public:
  static AppVisibility& of(Engine& engine);

  using Listener = std::function<void(bool shown)>;
  // Returns an id for forget().
  int listen(Listener l);
  void forget(int id);

  // From the platform.
  void set(bool shown);
  bool shown() const { return shown_; }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  bool shown_ = true;
};

}  // namespace hr
