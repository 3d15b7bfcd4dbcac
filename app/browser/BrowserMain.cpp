// The game in a web page: the same scenes, engine and options as the desktop binary. The
// page's query string is the command line (?autopilot&seed=7 is --autopilot --seed 7), the
// preferences live in the browser's storage, and the browser runs the frames.
#include <emscripten/emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuiltinScenes.h"
#include "app/EngineSetup.h"
#include "app/Options.h"
#include "app/RaceResults.h"
#include "app/Replays.h"
#include "app/RunRecording.h"
#include "app/ResultJson.h"
#include "app/TraceWriter.h"
#include "content/scene/GameScenes.h"
#include "content/level/TubeLevel.h"
#include "content/slider/SliderScene.h"
#include "content/ui/TitleCanvas.h"
#include "game/ui/GameSettings.h"
#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WindowApp.h"
#include "engine/platform/browser/BrowserLoop.h"
#include "engine/platform/browser/BrowserPrefs.h"
#include "content/run/RunHooks.h"
#include "engine/replay/ReplayFile.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace hr::app {
namespace {

// In the browser's lasting storage, so money and settings outlive a reload (BrowserPrefs).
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
// Whether the page thinks there are keys to press (not on a phone).
EM_JS(int, hr_page_has_keyboard, (), {
  return Module.hasKeyboard === false ? 0 : 1;
});
// A race's result object, the moment its reload starts.
EM_JS(void, hr_page_race, (const char* json), {
  if (Module.onRaceResult) Module.onRaceResult(JSON.parse(UTF8ToString(json)));
});

// clang-format on

struct Session {
  Options options;
  uint64_t seed = 0;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<WindowApp> window;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::string status;  // the last text handed to the page, kept for it to read
  std::ostringstream raceLines;
  std::unique_ptr<RaceResults> races;
  std::unique_ptr<RunRecording> recording;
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
  if (!o.record.empty()) return "--record";
  if (!o.replay.empty()) return "--replay";
  if (!o.ghost.empty()) return "--ghost";
  return "";
}

void start() {
  Session& s = *session;
  const Options& o = s.options;
  const std::string levelPath = o.level.empty() ? DefaultLevelPath() : o.level;
  LevelLoad level = LoadLevelFile(levelPath);
  if (!level.level) return fail("hillrush: level " + level.error);
  if (o.strict && !level.warnings.empty()) return fail("hillrush: level " + level.warnings.front() + " (--strict)");
  for (auto& w : level.warnings) Log::Notice("level " + w);
  TubeLevelLoad tube = LoadTubeLevelFile(DefaultTubeLevelPath());
  if (!tube.level) return fail("hillrush: tube track " + tube.error);
  std::string hashError;
  const std::string levelHash = LevelHash(levelPath, hashError);

  EngineConfig cfg;
  cfg.fixedDeltaTime = static_cast<float>(o.fixedDt);
  cfg.seed = s.seed;
  cfg.prefsPath = kPrefsFile;
  s.engine = std::make_unique<Engine>(cfg);
  Engine& engine = *s.engine;
  KeepBrowserPrefs(engine.prefs(), [] {
    // Another tab stored. Taken up at once only with nothing of ours unsettled (our own save
    // reads the stored file afresh anyway), and together with the race's copy of the total.
    Engine& e = *session->engine;
    if (e.prefs().pending()) return;
    e.prefs().refresh();
    if (UIManager* ui = e.findObjectOfType<UIManager>()) ui->ReadStored();
  });
  // Recorded as on the desktop (window.hillrush.replay() hands it over). The page keeps no
  // best between visits: a visit's first win is its best, and its ghost races within the visit.
  RunRecording::Setup rec;
  rec.run.levelFile = levelPath;
  rec.run.levelName = level.level->name;
  rec.run.levelHash = levelHash;
  rec.run.tubeFile = DefaultTubeLevelPath();
  rec.run.tubeHash = LevelHash(rec.run.tubeFile, hashError);
  rec.run.seed = s.seed;
  rec.run.scene = o.scene;
  rec.run.fixedDt = o.fixedDt;
  rec.run.maxDeltaTime = engine.time().maximumDeltaTime;
  rec.run.window = true;
  rec.run.prefs = engine.prefs().snapshot();
  rec.timed = true;
  AddEngineModules(engine);
  RunHooks& hooks = RunHooks::of(engine);
  RegisterGameScenes(engine, std::move(level.level));
  RegisterSliderScene(engine, std::move(tube.level));
  RegisterBuiltinScenes(engine);
  SetTitleAtLaunch(engine, TitleAtLaunch(o));
  rec.run.title = TitleAtLaunch(o);
  rec.run.settings = GameSettings::Current().store().snapshot();
  // The player's settings are kept in the page's storage beside the preferences.
  if (!GameSettings::Current().path().empty())
    KeepBrowserPrefs(GameSettings::Current().store(), [] { GameSettings::Current().refresh(); });
  if (!engine.scenes().has(o.scene)) return fail("hillrush: scene '" + o.scene + "': no such scene");
  if (o.autopilot && hooks.autopilot) engine.input().addSource(hooks.autopilot(engine));
  engine.input().setHasKeyboard(hr_page_has_keyboard() != 0);

  s.recording = std::make_unique<RunRecording>(engine, std::move(rec));
  s.window = std::make_unique<WindowApp>(engine, WindowOptions{});
  std::string error;
  if (!s.window->open(error)) return fail("hillrush: " + error);
  AttachGroundProbe(engine);
  engine.loadSceneNow(o.scene);
  s.races = std::make_unique<RaceResults>(engine, s.seed, &s.raceLines, s.started);
  RunBrowserLoop(*s.window, [] {
    Session& s = *session;
    if (s.engine->time().frameCount == 1) hr_page_first_frame();
    if (s.races->afterFrame()) {
      s.recording->raceEnded(s.races->last());
      std::string line = s.raceLines.str();
      s.raceLines.str({});
      if (!line.empty() && line.back() == '\n') line.pop_back();
      hr_page_race(line.c_str());
    }
  });
}

}  // namespace
}  // namespace hr::app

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
  RunFields keys = RunFields::object();
  hooks.traceKeys(e, keys);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.started).count();
  nlohmann::ordered_json j;
  j["result"] = ResultJson(e, s.seed, wall);
  j["trace"] = TraceLine(e.time().time, keys, e.activeScene().name);
  for (const char* key : {"AllMoney", "Sound", "Buzz"}) j["prefs"][key] = e.prefs().GetInt(key, 0);
  s.status = j.dump();
  return s.status.c_str();
}

// The run's replay so far, base64: saved to a file it plays on the desktop with --replay
// (where the desktop's maths give the same race).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_replay() {
  using hr::app::session;
  if (!session || !session->recording) return "";
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::string bytes = hr::ReplayFile::encode(session->recording->snapshot());
  std::string& out = session->status;
  out.clear();
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; i += 3) {
    const size_t left = n - i;
    const auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + k])); };
    const uint32_t v = at(0) << 16 | (left > 1 ? at(1) << 8 : 0) | (left > 2 ? at(2) : 0);
    out += digits[(v >> 18) & 63];
    out += digits[(v >> 12) & 63];
    out += left > 1 ? digits[(v >> 6) & 63] : '=';
    out += left > 2 ? digits[v & 63] : '=';
  }
  return out.c_str();
}

// Where the active interface element named `name` lies, as JSON {x, y, width, height} in the
// canvas's pixels from its top-left, and its `text` if it has one, or "null": tests tap
// buttons by name, not by layout, and read the words shown.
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
  if (Text* t = o->GetComponent<Text>()) j["text"] = t->text;
  session->status = j.dump();
  return session->status.c_str();
}

// Of the characters in `utf8`, those the game's fonts (regular and bold) cannot draw, as
// UTF-8: the page carries cut-down fonts, and a test checks they keep every character the
// game writes.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hr_missing_glyphs(const char* utf8) {
  using namespace hr;
  static std::string missing;
  missing.clear();
  std::shared_ptr<Font> regular = Font::Default(false), bold = Font::Default(true);
  const std::string_view text(utf8 ? utf8 : "");
  for (size_t i = 0; i < text.size();) {
    const size_t from = i;
    const uint32_t cp = NextCodepoint(text, i);
    if (!regular->hasGlyph(cp) || !bold->hasGlyph(cp)) missing.append(text.substr(from, i - from));
  }
  return missing.c_str();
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
  hr::LoadBrowserPrefs(kPrefsDir, [] { start(); });
  return 0;
}
