#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <utility>

#include <unistd.h>

#include "app/BuiltinScenes.h"
#include "app/EditorRun.h"
#include "app/EngineSetup.h"
#include "app/InputScript.h"
#include "app/RaceResults.h"
#include "app/RunLog.h"
#include "app/TraceWriter.h"
#include "content/scene/GameScenes.h"
#include "content/level/TubeLevel.h"
#include "content/slider/SliderScene.h"
#include "content/ui/TitleCanvas.h"
#include "content/level/LevelFile.h"
#include "content/level/TrackCatalogue.h"
#include "content/level/TrackPacks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WindowApp.h"
#include "content/run/RunHooks.h"

namespace hr::app {
namespace {

// Without --seconds an unattended run ends when a race has gone on this long in game time,
// so a bot that never finishes can't hang a script.
constexpr double kUnattendedSeconds = 600.0;
// Frame times are floats inside the engine; this keeps "3 s at 1/60" at exactly 180 frames.
constexpr double kTimeSlack = 1e-6;

// The race's win or lose panel is up: without the bot nobody will press its buttons.
bool panelShown(Engine& engine) {
  auto* hooks = engine.module<RunHooks>();
  if (!hooks) return false;
  auto r = hooks->race(engine);
  return r && r->panelShown;
}

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// 32 bits: enough variety, and it survives JSON readers that hold numbers as doubles.
uint64_t freshSeed() { return std::random_device{}(); }

}  // namespace

int RunGame(const Options& o, std::ostream& out, std::ostream& err, const RunWatch* watch) {
  auto bad = [&](const std::string& line) {
    // Paths and names come from the command line: one printable line whatever they hold.
    err << OneLine(line) << '\n';
    return 2;
  };

  // --level pack:NAME races the kept track pack's NAME; the level files are checked all the same.
  const std::string packTrack = PackTrackArgument(o.level);
  const std::string levelPath = o.level.empty() || !packTrack.empty() ? DefaultLevelPath() : o.level;
  const std::string prefsPath = o.prefs.empty() ? PrefsStore::defaultPath() : o.prefs;

  // Every file is checked before anything is created or truncated.
  std::optional<LevelData> level;
  std::vector<std::string> levelWarnings;
  {
    LevelLoad l = LoadLevelFile(levelPath);
    const std::string which = o.level.empty() || !packTrack.empty() ? "default level " : "--level ";
    if (!l.level) return bad("hillrush: " + which + l.error);
    if (o.strict && !l.warnings.empty()) return bad("hillrush: " + which + l.warnings.front() + " (--strict)");
    for (auto& w : l.warnings) levelWarnings.push_back(which + w);
    // Without a file each race loads its track by name: the built-in level or a pack's.
    if (!o.level.empty() && packTrack.empty()) level = std::move(l.level);
    std::string why;
    if (!packTrack.empty() && !CheckKeptPackTrack(packTrack, why)) return bad("hillrush: --level " + o.level + ": " + why);
  }
  std::optional<TubeLevelData> tube;
  {
    TubeLevelLoad l = LoadTubeLevelFile(DefaultTubeLevelPath());
    if (!l.level) return bad("hillrush: tube track " + l.error);
    tube = std::move(l.level);
  }
  // The store sets an unreadable file aside; a directory given by mistake must not be moved.
  if (std::error_code ec; !o.prefs.empty() && std::filesystem::is_directory(o.prefs, ec))
    return bad("hillrush: --prefs " + o.prefs + ": is a directory, not a preferences file");
  // Only the game's own folder is made; a folder of a path given (or of the file its links
  // lead to) is the user's to make.
  {
    const PrefsFile file(prefsPath);
    std::filesystem::path folder =
        std::filesystem::path(file.target().empty() ? prefsPath : file.target()).parent_path();
    std::error_code ec;
    if (o.prefs.empty()) {
      if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    } else if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      return bad("hillrush: --prefs " + o.prefs + ": its folder " + folder.string() + " does not exist");
    }
  }
  for (auto& shot : o.screenshots) {
    std::filesystem::path dir = std::filesystem::path(shot.file).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
      return bad("hillrush: --screenshot " + shot.file + ": cannot be written (" + dir.string() +
                 " is not a writable directory)");
    if (std::filesystem::is_directory(shot.file, ec))
      return bad("hillrush: --screenshot " + shot.file + ": is a directory, not a PNG file");
  }
  // An output over one of the run's own inputs would destroy it as the run starts.
  {
    const std::pair<const char*, const std::string*> inputs[] = {
        {"--level", &levelPath}, {"--input", &o.input}, {"--prefs", &prefsPath}};
    auto clash = [&](const char* option, const std::string& file) -> std::optional<std::string> {
      for (auto& [name, path] : inputs) {
        std::error_code ec;
        if (!path->empty() && std::filesystem::equivalent(file, *path, ec))
          return std::string("hillrush: ") + option + " " + file + ": is the " + name + " file of this run";
      }
      return std::nullopt;
    };
    if (!o.trace.empty())
      if (auto line = clash("--trace", o.trace)) return bad(*line);
    for (auto& shot : o.screenshots)
      if (auto line = clash("--screenshot", shot.file)) return bad(*line);
  }
  std::shared_ptr<InputScript> script;
  if (!o.input.empty()) {
    auto l = InputScript::load(o.input);
    if (!l.events) return bad("hillrush: --input " + l.error);
    script = std::make_shared<InputScript>(std::move(*l.events));
  }

  // From here on the engine log goes to the log file (and stderr with --verbose).
  RunLog log(o.verbose, err);
  log.openFile(LogFile::defaultPath());
  // The first line says which build wrote the log.
  Debug::Log(VersionLine());
  for (auto& w : levelWarnings) Log::Notice(w);

  // From here a stop signal ends the run as a close would: the frame finished, what must be
  // saved saved, the race under way reported.
  StopSignals stop;
  EngineConfig cfg;
  cfg.fixedDeltaTime = static_cast<float>(o.fixedDt);
  cfg.width = o.width;
  cfg.height = o.height;
  cfg.seed = o.seed ? *o.seed : freshSeed();
  cfg.prefsPath = prefsPath;
  Engine engine(cfg);
  // The frame length asked for is the frame length run, even past the stall cap.
  engine.time().maximumDeltaTime = std::max<float>(engine.time().maximumDeltaTime, static_cast<float>(o.frameDt));
  AddEngineModules(engine);
  RunHooks& hooks = RunHooks::of(engine);
  RegisterGameScenes(engine, std::move(level), packTrack.empty() ? kDefaultTrack : packTrack);
  RegisterSliderScene(engine, std::move(tube));
  RegisterBuiltinScenes(engine);
  SetTitleAtLaunch(engine, TitleAtLaunch(o));

  if (!engine.scenes().has(o.scene))
    return bad("hillrush: --scene '" + o.scene + "': no such scene (known: " + joined(engine.scenes().names()) + ")");
  if (o.autopilot) {
    std::shared_ptr<InputSource> bot = hooks.autopilot ? hooks.autopilot(engine) : nullptr;
    if (!bot) return bad("hillrush: --autopilot: no bot finger is built into this binary");
    engine.input().addSource(std::move(bot));
  }
  if (script) engine.input().addSource(script);

  TraceWriter* trace = nullptr;
  if (!o.trace.empty()) {
    std::string error;
    auto file = TraceWriter::openFile(o.trace, error);
    if (!file) return bad("hillrush: --trace " + error);
    trace = engine.addModule<TraceWriter>(engine, o.trace, std::move(*file));
  }

  int status = 0;
  auto wallStart = std::chrono::steady_clock::now();
  auto started = [&] {
    if (watch && watch->started) watch->started(engine);
  };
  auto frameDone = [&] {
    if (watch && watch->frameDone) watch->frameDone(engine);
  };
  RaceResults races(engine, cfg.seed, o.json ? &out : nullptr, wallStart);
  // Headless runs race once unless told otherwise; a window races until it is closed.
  const int raceLimit = o.races.value_or(o.headless ? 1 : 0);
  auto enoughRaces = [&] { return races.afterFrame() && raceLimit > 0 && races.ended() >= raceLimit; };
  if (o.headless) {
    started();
    engine.loadSceneNow(o.scene);
    while (!stop.caught() &&
           (o.seconds ? engine.time().time + kTimeSlack < *o.seconds : races.sinceRaceStart() < kUnattendedSeconds)) {
      engine.frame(o.frameDt);
      frameDone();
      if (enoughRaces()) break;
      if (!o.seconds && !o.autopilot && panelShown(engine)) break;
    }
  } else {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.autoSceneScale = true;
    wo.seconds = o.seconds.value_or(0.0);
    for (auto& s : o.screenshots) wo.screenshots.emplace_back(s.time, s.file);
    WindowApp window(engine, wo);
    std::string error;
    if (!window.open(error)) return bad("hillrush: " + error);
    AttachGroundProbe(engine);
    started();
    // The scene is built once the window has attached the renderer, so its objects are seen.
    engine.loadSceneNow(o.scene);
    while (!stop.caught() && window.frame()) {
      frameDone();
      if (enoughRaces()) break;
    }
    window.close();
    for (auto& f : window.failures()) {
      err << "hillrush: --screenshot " << OneLine(f) << '\n';
      status = 1;
    }
    // A picture asked for and never taken fails the run as one that could not be written does:
    // a script waiting for the file must not read the run as a success.
    for (auto& s : o.screenshots)
      if (s.time > engine.time().time + kTimeSlack) {
        err << "hillrush: --screenshot " << OneLine(s.file) << ": not taken, the window closed at game time "
            << engine.time().time << '\n';
        status = 1;
      }
  }

  if (trace) {
    std::string error;
    if (!trace->finish(error)) {
      err << "hillrush: --trace " << OneLine(error) << '\n';
      status = 1;
    }
  }
  engine.prefs().Save();
  // The stored total, other games' shares included, for the result.
  engine.prefs().refresh();

  races.atExit();
  if (int signal = stop.caught()) {
    Debug::Log(std::string("stopped by ") + StopSignals::name(signal));
    status = StopSignals::exitStatus(signal);
  }
  // Money or settings of this run that never reached the file (said when the first write
  // failed, and in the result's money_saved): not a normal end.
  if (engine.prefs().pending()) status = std::max(status, 1);
  return status;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const RunWatch* watch) {
  ParsedOptions p = ParseOptions(args);
  if (!p.options) {
    (p.status == 0 ? out : err) << p.message << (p.message.empty() || p.message.back() == '\n' ? "" : "\n");
    return p.status;
  }
  try {
    if (!p.options->edit.empty()) return RunEditor(*p.options, err);
    return RunGame(*p.options, out, err, watch);
  } catch (const std::exception& e) {
    err << "hillrush: " << OneLine(e.what()) << '\n';
    return 1;
  }
}

}  // namespace hr::app
