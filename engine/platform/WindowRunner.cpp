/*
 * Opens a window app, runs frames until one returns false, closes it and turns the first failed
 * screenshot into result 1.
 */
#include "engine/platform/WindowRunner.h"

namespace hr {

int RunWindowed(Engine& engine, const WindowOptions& opt, const std::function<void()>& onFrame, std::string& error) {
  WindowApp app(engine, opt, onFrame);
  if (!app.open(error)) return 2;
  while (app.frame()) {
  }
  app.close();
  if (!app.failures().empty()) {
    error = "screenshot " + app.failures().front();
    return 1;
  }
  return 0;
}

}  // namespace hr
