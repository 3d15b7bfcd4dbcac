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
#include "app/ReplayViewer.h"
#include "app/Replays.h"
#include "app/RunRecording.h"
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
#include "engine/replay/Ghosts.h"
#include "game/ui/GameSettings.h"
#include "engine/replay/ReplayPlayer.h"

namespace hr::app {
namespace {

// The run's title asked for the track editor: Main opens it once the race's window is closed.
bool editorNext = false;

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

int RunGame(const Options& given, std::ostream& out, std::ostream& err, const RunWatch* watch) {
  auto bad = [&](const std::string& line) {
    // Paths and names come from the command line: one printable line whatever they hold.
    err << OneLine(line) << '\n';
    return 2;
  };

  // A replay runs with the set-up it was recorded with.
  Options o = given;
  ReplayLoad replay;
  if (!given.replay.empty()) {
    replay = LoadReplay(given.replay);
    if (!replay.data) return bad("hillrush: --replay " + replay.error);
    const RecordedRun& r = replay.run;
    o.seed = r.seed;
    o.scene = r.scene;
    o.width = r.width;
    o.height = r.height;
    o.fixedDt = r.fixedDt;
    o.frameDt = replay.data->frameDt;
    if (o.level.empty()) o.level = r.levelFile;
  }

  // --level pack:NAME races the kept track pack's NAME; the level files are checked all the same.
  const std::string packTrack = PackTrackArgument(o.level);
  if (replay.data && !packTrack.empty())
    return bad("hillrush: --level " + o.level + ": a replay races a level file, not a pack's track");
  const std::string levelPath = o.level.empty() || !packTrack.empty() ? DefaultLevelPath() : o.level;
  const std::string prefsPath = o.prefs.empty() ? PrefsStore::defaultPath() : o.prefs;

  // Every file is checked before anything is created or truncated.
  std::optional<LevelData> level;
  std::vector<std::string> levelWarnings;
  std::string levelHash, levelName;
  {
    LevelLoad l = LoadLevelFile(levelPath);
    const std::string which = o.level.empty() || !packTrack.empty() ? "default level " : "--level ";
    if (!l.level) return bad("hillrush: " + which + l.error);
    if (o.strict && !l.warnings.empty()) return bad("hillrush: " + which + l.warnings.front() + " (--strict)");
    for (auto& w : l.warnings) levelWarnings.push_back(which + w);
    levelName = l.level->name;
    // Without a file each race loads its track by name: the built-in level or a pack's. A
    // replay races the very file it was checked against.
    if (replay.data || (!o.level.empty() && packTrack.empty())) level = std::move(l.level);
    std::string why;
    if (!packTrack.empty() && !CheckKeptPackTrack(packTrack, why)) return bad("hillrush: --level " + o.level + ": " + why);
    levelHash = LevelHash(levelPath, why);
    if (levelHash.empty()) return bad("hillrush: --level " + why);
  }
  if (replay.data && !replay.run.track.empty())
    return bad("hillrush: --replay " + given.replay + ": recorded on the track pack's track '" + replay.run.track +
               "', which a replay cannot be sure of; record with --level FILE");
  if (replay.data && levelHash != replay.run.levelHash)
    return bad("hillrush: --replay " + given.replay + ": the level " + levelPath +
               " is not the one it was recorded on (changed since, or another file)");
  std::shared_ptr<const ReplayRace> ghost;
  float ghostDt = 0.02f;
  if (!o.ghost.empty()) {
    ReplayLoad g = LoadReplay(o.ghost);
    if (!g.data) return bad("hillrush: --ghost " + g.error);
    if (g.run.levelHash != levelHash)
      return bad("hillrush: --ghost " + o.ghost + ": recorded on another level than " + levelPath +
                 " (or on an older version of it)");
    ghost = GhostRace(*g.data, g.run);
    if (!ghost) return bad("hillrush: --ghost " + o.ghost + ": holds no race that got under way");
    ghostDt = static_cast<float>(g.run.fixedDt);
  }
  std::optional<TubeLevelData> tube;
  const std::string tubePath = DefaultTubeLevelPath();
  std::string tubeHash;
  {
    TubeLevelLoad l = LoadTubeLevelFile(tubePath);
    if (!l.level) return bad("hillrush: tube track " + l.error);
    tube = std::move(l.level);
    std::string why;
    tubeHash = LevelHash(tubePath, why);
    if (tubeHash.empty()) return bad("hillrush: tube track " + why);
  }
  // The run may have taken the tube ride: its track must be the recorded one too.
  if (replay.data && !replay.run.tubeHash.empty() && tubeHash != replay.run.tubeHash)
    return bad("hillrush: --replay " + given.replay + ": the tube track " + tubePath +
               " is not the one it was recorded on (changed since, or another file)");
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
  auto writable = [&](const char* option, const std::string& file, const char* kind) -> std::optional<std::string> {
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) != 0)
      return std::string("hillrush: ") + option + " " + file + ": cannot be written (" + dir.string() +
             " is not a writable directory)";
    if (std::filesystem::is_directory(file, ec))
      return std::string("hillrush: ") + option + " " + file + ": is a directory, not a " + kind;
    return std::nullopt;
  };
  for (auto& shot : o.screenshots)
    if (auto line = writable("--screenshot", shot.file, "PNG file")) return bad(*line);
  if (!o.record.empty())
    if (auto line = writable("--record", o.record, "replay file")) return bad(*line);
  // An output over one of the run's own inputs would destroy it as the run starts.
  {
    const std::pair<const char*, const std::string*> inputs[] = {
        {"--level", &levelPath}, {"--input", &o.input}, {"--prefs", &prefsPath},
        {"--replay", &o.replay}, {"--ghost", &o.ghost}};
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
    if (!o.record.empty())
      if (auto line = clash("--record", o.record)) return bad(*line);
    for (auto& shot : o.screenshots)
      if (auto line = clash("--screenshot", shot.file)) return bad(*line);
  }
  std::shared_ptr<InputScript> script;
  if (!o.input.empty()) {
    auto l = InputScript::load(o.input);
    if (!l.events) return bad("hillrush: --input " + l.error);
    script = std::make_shared<InputScript>(std::move(*l.events));
  }
  // The level's best race so far: what a new best must beat, and the ready screen's ghost.
  long bestMoney = -1;
  std::shared_ptr<const ReplayRace> bestGhost;
  float bestGhostDt = 0.02f;
  if (!replay.data && packTrack.empty()) {
    std::error_code ec;
    const std::string bestPath = BestReplayPath(levelName, std::filesystem::absolute(levelPath, ec).string());
    if (std::filesystem::exists(bestPath, ec)) {
      ReplayLoad b = LoadReplay(bestPath);
      // One of another level of the same name, or of an older version of this one, is no best here.
      if (b.data && b.run.levelHash == levelHash) {
        bestGhost = GhostRace(*b.data, b.run);
        bestGhostDt = static_cast<float>(b.run.fixedDt);
        if (b.run.best >= 0 && b.run.best < static_cast<int>(b.run.results.size())) {
          const auto& r = b.run.results[static_cast<size_t>(b.run.best)];
          bestMoney = r.value("race_money", 0L) * r.value("multiplier", 1L);
        }
      }
    }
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
  // A replay keeps the preferences it began with in memory: it never pays into the player's.
  cfg.prefsPath = replay.data ? std::string() : prefsPath;
  Engine engine(cfg);
  if (replay.data) engine.prefs().restore(replay.run.prefs);
  // The frame length asked for is the frame length run, even past the stall cap.
  engine.time().maximumDeltaTime = replay.data ? replay.run.maxDeltaTime
                                               : std::max<float>(engine.time().maximumDeltaTime, static_cast<float>(o.frameDt));
  RunRecording::Setup rec;
  if (replay.data) {
    rec.run = replay.run;
    rec.run.results = nlohmann::ordered_json::array();
    rec.run.best = -1;
  } else {
    std::error_code ec;
    rec.run.levelFile = std::filesystem::absolute(levelPath, ec).string();
    rec.run.levelName = levelName;
    rec.run.levelHash = levelHash;
    rec.run.track = packTrack;
    rec.run.tubeFile = tubePath;
    rec.run.tubeHash = tubeHash;
    rec.run.seed = cfg.seed;
    rec.run.scene = o.scene;
    rec.run.width = o.width;
    rec.run.height = o.height;
    rec.run.fixedDt = o.fixedDt;
    rec.run.maxDeltaTime = engine.time().maximumDeltaTime;
    rec.run.window = !o.headless;
    rec.run.prefs = engine.prefs().snapshot();
    rec.run.bestMoney = bestMoney;
  }
  rec.replaying = static_cast<bool>(replay.data);
  rec.timed = !o.headless && !replay.data;
  rec.recordPath = o.record;
  rec.lastAtEachRace = !o.headless;
  AddEngineModules(engine);
  RunHooks& hooks = RunHooks::of(engine);
  RegisterGameScenes(engine, std::move(level), packTrack.empty() ? kDefaultTrack : packTrack);
  RegisterSliderScene(engine, std::move(tube));
  RegisterBuiltinScenes(engine);
  // A replay opens as the recorded run did, with its settings (in memory, as its preferences).
  if (replay.data) {
    SetTitleAtLaunch(engine, replay.run.title);
    GameSettings::Current().store().restore(replay.run.settings);
  } else {
    SetTitleAtLaunch(engine, TitleAtLaunch(o));
    rec.run.title = TitleAtLaunch(o);
    rec.run.settings = GameSettings::Current().store().snapshot();
  }
  // In a window, the title offers the track editor, which this run hands over to.
  OfferEditor(engine, !o.headless && !replay.data && TitleAtLaunch(o));

  if (!engine.scenes().has(o.scene))
    return bad("hillrush: --scene '" + o.scene + "': no such scene (known: " + joined(engine.scenes().names()) + ")");
  if (o.autopilot) {
    std::shared_ptr<InputSource> bot = hooks.autopilot ? hooks.autopilot(engine) : nullptr;
    if (!bot) return bad("hillrush: --autopilot: no bot finger is built into this binary");
    engine.input().addSource(std::move(bot));
  }
  if (script) engine.input().addSource(script);

  // After the physics world: the recorder and the player see each step's outcome.
  RunRecording recording(engine, rec);
  ReplayPlayer* player = nullptr;
  if (replay.data) {
    player = engine.addModule<ReplayPlayer>(engine, replay.data, RunHooks::poses());
  } else {
    Ghosts& ghosts = Ghosts::of(engine);
    ghosts.race = ghost ? ghost : bestGhost;
    ghosts.fixedDt = ghost ? ghostDt : bestGhostDt;
    ghosts.always = static_cast<bool>(ghost);
  }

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
  auto raceOver = [&] {
    if (!races.afterFrame()) return false;
    recording.raceEnded(races.last());
    return true;
  };
  auto enoughRaces = [&] { return raceOver() && raceLimit > 0 && races.ended() >= raceLimit; };
  auto diverged = [&] {
    if (!player || !player->divergedAt()) return false;
    err << "hillrush: --replay " << OneLine(given.replay) << ": the race went differently from physics step "
        << *player->divergedAt() << " on (this build does not play it as the one that recorded it)\n";
    status = 2;
    return true;
  };
  if (o.headless && player) {
    started();
    player->startScreen();
    engine.loadSceneNow(o.scene);
    while (!(o.seconds && engine.time().time + kTimeSlack >= *o.seconds) && player->step()) {
      frameDone();
      raceOver();
      if (diverged()) break;
    }
  } else if (o.headless) {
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
    std::unique_ptr<ReplayViewer> viewer;
    if (player) {
      viewer = std::make_unique<ReplayViewer>(engine, *player, replay.run.results);
      wo.driver = viewer.get();
      wo.title = "Hillrush replay";
    }
    WindowApp window(engine, wo);
    std::string error;
    if (!window.open(error)) return bad("hillrush: " + error);
    AttachGroundProbe(engine);
    started();
    if (player) player->startScreen();
    // The scene is built once the window has attached the renderer, so its objects are seen.
    engine.loadSceneNow(o.scene);
    while (!stop.caught() && window.frame()) {
      frameDone();
      if (player) {
        raceOver();
        if (diverged() || (o.seconds && player->done())) break;
      } else if (enoughRaces()) {
        break;
      }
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
  {
    std::string error;
    if (!recording.finish(error)) {
      err << "hillrush: --record " << OneLine(error) << '\n';
      status = 1;
    }
  }
  if (int signal = stop.caught()) {
    Debug::Log(std::string("stopped by ") + StopSignals::name(signal));
    status = StopSignals::exitStatus(signal);
  }
  // Money or settings of this run that never reached the file (said when the first write
  // failed, and in the result's money_saved): not a normal end.
  if (!engine.prefs().path().empty() && engine.prefs().pending()) status = std::max(status, 1);
  if (status == 0 && EditorAsked(engine)) editorNext = true;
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
    editorNext = false;
    const int status = RunGame(*p.options, out, err, watch);
    if (!editorNext) return status;
    // The title's TRACK EDITOR: the player's own track beside the preferences, a new one
    // from the starter the first time, in the editor's window.
    Options edit;
    const std::string prefs = p.options->prefs.empty() ? PrefsStore::defaultPath() : p.options->prefs;
    edit.edit = (std::filesystem::path(prefs).parent_path() / "my-track.json").string();
    edit.width = 1280;
    edit.height = 720;
    edit.verbose = p.options->verbose;
    return RunEditor(edit, err);
  } catch (const std::exception& e) {
    err << "hillrush: " << OneLine(e.what()) << '\n';
    return 1;
  }
}

}  // namespace hr::app
