#include "engine/platform/browser/BrowserLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/WindowApp.h"

namespace hr {
namespace {

// One page runs one loop.
struct Loop {
  WindowApp* app = nullptr;
  std::function<void()> afterFrame;
};
Loop loop;

void runFrame(void*) {
  if (!loop.app->frame()) {
    emscripten_cancel_main_loop();
    return;
  }
  if (loop.afterFrame) loop.afterFrame();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // Browsers slow or stop animation frames of hidden pages anyway; pausing makes it certain,
  // and restarting the clock keeps a long absence from becoming one huge step.
  if (e->hidden) {
    emscripten_pause_main_loop();
  } else {
    loop.app->restartClock();
    emscripten_resume_main_loop();
  }
  loop.app->setShown(!e->hidden);
  return EM_FALSE;
}

}  // namespace

void RunBrowserLoop(WindowApp& app, std::function<void()> afterFrame) {
  loop.app = &app;
  loop.afterFrame = std::move(afterFrame);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  // 0 fps: one frame per requestAnimationFrame. No simulated infinite loop: main() returns
  // normally and the runtime stays alive for the loop.
  emscripten_set_main_loop_arg(runFrame, nullptr, 0, EM_FALSE);
}

}  // namespace hr
