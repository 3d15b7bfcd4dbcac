// The game in a web page: the same scenes, engine and options as the desktop binary. The
// page's query string is the command line (?autopilot&seed=7 is --autopilot --seed 7), the
// preferences live in the browser's storage, and the browser runs the frames.
#include <emscripten/emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/BuiltinScenes.h"
#include "app/EngineSetup.h"
#include "app/Options.h"
#include "app/ResultJson.h"
#include "app/TraceWriter.h"
#include "content/scene/GameScenes.h"
#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WindowApp.h"
#include "engine/platform/browser/BrowserLoop.h"
#include "engine/services/RunHooks.h"
#include "engine/ui/RectTransform.h"

namespace hr::app {
namespace {

// Mounted on the browser's IndexedDB, so money and settings outlive a reload.
constexpr const char* kPrefsDir = "/prefs";
constexpr const char* kPrefsFile = "/prefs/prefs.json";

// The JavaScript halves of the page's hooks (web/index.html defines the Module.on* ones).
// clang-format off
// The page shows the error, or drops its "loading" text.
EM_JS(void, hr_page_error, (const char* text), {
  var line = UTF8ToString(text);
  if (Module.onGameError) Module.onGameError(line);
});
EM_JS(void, hr_page_first_frame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

// Reads the stored preferences into the file system before the game starts.
EM_JS(void, hr_mount_prefs, (const char* dir), {
  var path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(error) {
    if (error) console.error("hillrush: stored preferences could not be read (" + error + "); starting without them");
    Module._hr_start();
  });
});

// Copies the preferences file to IndexedDB; a save during a copy starts one more after it.
// The page hears of each copy that is done.
EM_JS(void, hr_persist_prefs, (), {
  var sync = Module.hrPrefsSync || (Module.hrPrefsSync = {running: false, again: false});
  if (sync.running) {
    sync.again = true;
    return;
  }
  sync.running = true;
  (function run() {
    FS.syncfs(false, function(error) {
      if (error) console.error("hillrush: preferences could not be stored (" + error + ")");
      else if (Module.onPrefsStored) Module.onPrefsStored();
      if (sync.again) {
        sync.again = false;
        run();
      } else {
        sync.running = false;
      }
    });
  })();
});
// clang-format on

struct Session {
  Options options;
  uint64_t seed = 0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowApp> window;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::string status;  // the last text handed to the page, kept for it to read
};
Session* session = nullptr;  // lives as long as the page

void fail(const std::string& line) {
  std::cerr << line << std::endl;
  hr_page_error(line.c_str());
}

// Options that need a terminal, files of the user's or a window of our own.
std::string unavailable(const Options& o) {
  const Options d;
  if (o.headless) return "--headless";
  if (o.fullscreen) return "--fullscreen";
  if (!o.prefs.empty()) return "--prefs";
  if (o.width != d.width || o.height != d.height) return "--width/--height (the page sizes the game)";
  if (o.seconds) return "--seconds";
  if (o.races) return "--races (the page races until it is closed)";
  if (!o.input.empty()) return "--input";
  if (o.frameDt != d.frameDt) return "--frame-dt";
  if (!o.trace.empty()) return "--trace";
  if (!o.screenshots.empty()) return "--screenshot";
  if (o.json) return "--json";
  return "";
}

void start() {
  Session& s = *session;
  const Options& o = s.options;
  LevelLoad level = LoadLevelFile(o.level.empty() ? DefaultLevelPath() : o.level);
  if (!level.level) return fail("hillrush: level " + level.error);

  EngineConfig cfg;
  cfg.fixedDeltaTime = static_cast<float>(o.fixedDt);
  cfg.seed = s.seed;
  cfg.prefsPath = kPrefsFile;
  s.engine = std::make_unique<Engine>(cfg);
  Engine& engine = *s.engine;
  engine.prefs().onSaved = [] { hr_persist_prefs(); };
  AddEngineModules(engine);
  RunHooks& hooks = RunHooks::of(engine);
  RegisterGameScenes(engine, std::move(level.level));
  RegisterBuiltinScenes(engine);
  if (!engine.scenes().has(o.scene)) return fail("hillrush: scene '" + o.scene + "': no such scene");
  if (o.autopilot && hooks.autopilot) engine.input().addSource(hooks.autopilot(engine));

  s.window = std::make_unique<WindowApp>(engine, WindowOptions{});
  std::string error;
  if (!s.window->open(error)) return fail("hillrush: " + error);
  AttachGroundProbe(engine);
  engine.loadSceneNow(o.scene);
  RunBrowserLoop(*s.window, [] {
    if (session->engine->time().frameCount == 1) hr_page_first_frame();
  });
}

}  // namespace
}  // namespace hr::app

// Called by the page once the stored preferences are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void hr_start() { hr::app::start(); }

// The game's state for the page and its tests, as JSON: {"result": the result object,
// "trace": a trace line of the racer, "prefs": the stored money and settings}. Read on
// demand, so no frame pays for it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_status() {
  using namespace hr;
  using namespace hr::app;
  if (!session || !session->engine) return "null";
  Session& s = *session;
  Engine& e = *s.engine;
  RunHooks& hooks = RunHooks::of(e);
  std::optional<RacerTrace> racer = hooks.trace ? hooks.trace(e) : std::nullopt;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
  nlohmann::ordered_json j;
  j["result"] = ResultJson(e, s.seed, wall);
  j["trace"] = TraceLine(e.time().time, racer, e.activeScene().name);
  for (const char* key : {"AllMoney", "Sound", "Buzz"}) j["prefs"][key] = e.prefs().GetInt(key, 0);
  s.status = j.dump();
  return s.status.c_str();
}

// Where the active interface element named `name` lies, as JSON {x, y, width, height} in the
// canvas's pixels from its top-left, or "null": tests tap buttons by name, not by layout.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_ui_rect(const char* name) {
  using namespace hr;
  using hr::app::session;
  if (!session || !session->engine || !name) return "null";
  Engine& e = *session->engine;
  GameObject* o = e.find(name);
  RectTransform* rt = o && o->activeInHierarchy() ? o->GetComponent<RectTransform>() : nullptr;
  if (!rt) return "null";
  rt->syncChain();
  auto c = rt->worldCorners();  // screen pixels from the bottom-left under an overlay canvas
  float h = static_cast<float>(e.screenHeight());
  nlohmann::ordered_json j = {
      {"x", c[0].x}, {"y", h - c[1].y}, {"width", c[2].x - c[0].x}, {"height", c[1].y - c[0].y}};
  session->status = j.dump();
  return session->status.c_str();
}

int main(int argc, char** argv) {
  using namespace hr::app;
  std::vector<std::string> args(argv, argv + argc);
  ParsedOptions p = ParseOptions(args);
  if (!p.options) {
    if (p.status == 0) {
      std::cout << p.message << std::endl;
    } else {
      fail(p.message);
    }
    return p.status;
  }
  if (std::string what = unavailable(*p.options); !what.empty()) {
    fail("hillrush: " + what + " is not available in the browser");
    return 2;
  }
  session = new Session;
  session->options = std::move(*p.options);
  // 32 bits, as on the desktop: it survives JSON readers that hold numbers as doubles.
  session->seed = session->options.seed ? *session->options.seed : std::random_device{}();
  hr_mount_prefs(kPrefsDir);
  return 0;
}
