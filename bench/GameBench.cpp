// The game's speed goals as one table: the real game (the runner behind `hillrush`) raced by
// the autopilot in fresh processes, several rounds each, medians reported beside the goals.
//   window fps at 540x960 on two cores (LP_NUM_THREADS=2, pinned) and at 1280x720 on all
//   cores, each followed by Extreme Tux Racer at the same size on the same cores (bench/EtrFps.sh)
//   and our ratio to it; headless racer-seconds (the player, living opponents and cars, step by
//   step, as the result object's `racers` counts them) per
//   CPU-second of the default race, with and without --seconds; our own memory (anonymous
//   pages, the heap among them) and the peak resident size; first frame and raceable scene
//   from the moment the process was started, on all cores and on two; a kept track pack of 20
//   tracks checked and registered, and the start-up with it; the tube ride ridden by the bot
//   in a window at 540x960 on two cores, and headless as a multiple of real time.
// Run it under a display (scripts/bench gives it Xvfb). Options: --rounds N (every kind),
// --seconds S (game seconds of a window round), --only window|headless|startup|packs|tube,
// --browser FILE (the output of `scripts/web --bench`, added to the table).
// `GameBench --child ARGS...` is one round: it runs the game with ARGS and prints its
// figures as one JSON line.
#include <malloc.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "content/level/LevelFile.h"
#include "content/level/TrackPacks.h"
#include "engine/core/Engine.h"
#include "engine/core/TextFile.h"
#include "engine/platform/WindowApp.h"
#include "engine/render/RenderModule.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleCache.h"
#include "framework/bundle/BundleManifest.h"
#include "content/run/RunHooks.h"

namespace {

using nlohmann::json;

// This clock is shared by the processes of one machine, so a child can subtract a stamp its parent
// took.
double monotonicSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Sums the time of all threads in the process, so it can run faster than the wall clock: two
// threads busy for 10 ms add 20 ms.
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A "Key:   123 kB" line of /proc/self/status, in MB.
double statusMb(const std::string& key) {
  // The colon is part of the match, so a key cannot match a longer one that begins the same way.
  // atof skips the padding and stops at the unit: 2048 kB gives 2.0. A key that is not found gives
  // 0.
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
  return 0.0;
}

double heapMb() {
  // Large blocks that malloc maps directly are counted apart from the rest, so both numbers are
  // needed for the total.
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

// ------------------------------------------------------------------ one round (child)

// The part of start-up that is the driver's: an empty scene in a window of the game's size,
// from the process's start to its first drawn frame.
int runEmptyGl(double spawned) {
  hr::EngineConfig cfg;
  hr::Engine engine(cfg);
  hr::WindowOptions opt;
  opt.vsync = false;
  hr::WindowApp app(engine, opt);
  std::string error;
  json j;
  if (!app.open(error)) {
    j["status"] = 1;
    j["error"] = error;
  } else {
    app.frame();
    j["status"] = 0;
    j["first_frame"] = spawned < 0 ? -1.0 : monotonicSeconds() - spawned;
    app.close();
  }
  std::cout << j.dump() << std::endl;
  return 0;
}

int runChild(std::vector<std::string> args) {
  double spawned = -1.0, warmup = 2.0;
  std::vector<std::string> game{"hillrush"};
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--spawned" && i + 1 < args.size())
      spawned = std::atof(args[++i].c_str());
    else if (args[i] == "--warmup" && i + 1 < args.size())
      warmup = std::atof(args[++i].c_str());
    else
      game.push_back(args[i]);
  }
  const double mainAt = monotonicSeconds();
  if (std::find(game.begin(), game.end(), "--empty-gl") != game.end()) return runEmptyGl(spawned);

  struct {
    long frames = 0, measuredFrames = 0;
    double firstFrame = -1, raceable = -1, raceStart = 0, cpuAfterFirst = 0;
    double racerSeconds = 0, gameSeconds = 0, overhead = 0;
    bool measuring = false;
    double wall0 = 0, cpu0 = 0, wall = 0, cpu = 0;
    double ownMb = 0, heapMb = 0;
    double scaleSum = 0;  // of the measured frames' scene scales
  } s;
  auto sampleMemory = [&s] {
    double c = cpuSeconds();
    s.ownMb = std::max(s.ownMb, statusMb("RssAnon"));
    s.heapMb = std::max(s.heapMb, heapMb());
    s.overhead += cpuSeconds() - c;  // not the game's CPU
  };

  hr::app::RunWatch watch;
  watch.frameDone = [&](hr::Engine& e) {
    const double t = monotonicSeconds();
    ++s.frames;
    // The scene that is played: the race or the tube ride.
    const bool race = e.activeScene().name == "MainScene" || e.activeScene().name == "SliderScene";
    if (s.frames == 1) s.firstFrame = t;
    if (race && s.raceable < 0) s.raceable = t, s.raceStart = e.time().time;
    // The run's racer-seconds as the result object counts them, step by step (the first
    // frame, the boot scene's, has no racers).
    s.racerSeconds = hr::RunHooks::of(e).runRacerSeconds();
    s.gameSeconds = e.time().time;
    if (s.frames == 1) s.cpuAfterFirst = cpuSeconds();
    if (race && !s.measuring && e.time().time >= s.raceStart + warmup) {
      s.measuring = true;
      s.wall0 = t, s.cpu0 = cpuSeconds();
    } else if (s.measuring) {
      ++s.measuredFrames;
      s.wall = t - s.wall0, s.cpu = cpuSeconds() - s.cpu0 - s.overhead;
    }
    if (s.measuring)
      if (auto* rm = e.module<hr::RenderModule>()) s.scaleSum += rm->sceneScale();
    if (s.frames % 64 == 0) sampleMemory();
  };
  double startedAt = -1;
  watch.started = [&](hr::Engine&) {
    s.overhead = 0;
    startedAt = monotonicSeconds();
  };

  std::ostringstream out, err;
  int status = hr::app::Main(game, out, err, &watch);
  const double cpuEnd = cpuSeconds();
  sampleMemory();
  json j;
  j["status"] = status;
  if (status != 0) j["error"] = err.str();
  auto since = [&](double t) { return t < 0 || spawned < 0 ? -1.0 : t - spawned; };
  j["main"] = since(mainAt);
  j["started"] = since(startedAt);
  j["first_frame"] = since(s.firstFrame);
  j["raceable"] = since(s.raceable);
  j["frames"] = s.frames;
  j["game_s"] = s.gameSeconds;
  j["fps"] = s.wall > 0 ? static_cast<double>(s.measuredFrames) / s.wall : 0.0;
  j["scene_scale"] = s.measuredFrames > 0 ? s.scaleSum / static_cast<double>(s.measuredFrames + 1) : 1.0;
  j["cpu_ms_per_frame"] = s.measuredFrames > 0 ? s.cpu / static_cast<double>(s.measuredFrames) * 1000.0 : 0.0;
  j["racer_s"] = s.racerSeconds;
  j["cpu_s"] = cpuEnd - s.cpuAfterFirst - s.overhead;
  j["own_mb"] = s.ownMb;
  j["heap_mb"] = s.heapMb;
  j["peak_rss_mb"] = statusMb("VmHWM");
  std::cout << j.dump() << std::endl;
  return 0;
}

// ------------------------------------------------------------------ the table (parent)

std::string selfPath() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("GameBench");
}

struct Round {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  std::vector<int> cores;  // empty: every core the bench may use
  double warmup = 2.0;
};

// Runs one round in a fresh process; its JSON line, or nothing (with the reason on stderr).
std::optional<json> runRound(const Round& r, double timeout = 300.0) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  std::vector<std::string> argv{selfPath(), "--child", "--warmup", std::to_string(r.warmup)};
  argv.insert(argv.end(), r.args.begin(), r.args.end());
  char stamp[64];
  // Taken before the fork, so the start-up figures include creating the process and loading the
  // program.
  const double spawned = monotonicSeconds();
  std::snprintf(stamp, sizeof stamp, "%.6f", spawned);
  // Inserted after the program path and --child, because main accepts --child only as the first
  // argument.
  argv.insert(argv.begin() + 2, {"--spawned", stamp});
  pid_t pid = fork();
  if (pid == 0) {
    // The affinity set here survives execv and is inherited by the threads the game starts, so the
    // whole round stays on these cores.
    if (!r.cores.empty()) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int c : r.cores) CPU_SET(c, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    // Set in the child after the fork, so the next round does not inherit these variables.
    for (auto& [k, v] : r.env) setenv(k.c_str(), v.c_str(), 1);
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(cargs[0], cargs.data());
    // Reached only if execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed; a normal exit could print the parent's pending text twice.
    _exit(127);
  }
  // While the parent held its own write end open, read would never report the end of the output.
  close(fds[1]);
  std::string text;
  char buf[4096];
  pollfd p{fds[0], POLLIN, 0};
  while (true) {
    // Worked out anew on each pass, so the limit covers the whole round and not each wait: 30 s
    // into a 300 s limit, poll gets 270000 ms.
    int left = static_cast<int>((spawned + timeout - monotonicSeconds()) * 1000.0);
    if (left <= 0 || poll(&p, 1, left) <= 0) {
      kill(pid, SIGKILL);
      std::cerr << "GameBench: a round ran longer than " << timeout << " s and was stopped\n";
      break;
    }
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Also collects a child that was just killed, so no zombie process is left behind.
  waitpid(pid, &status, 0);
  // The figures are one flat object, so the last opening brace is its start and text printed
  // before it is skipped. Adding a nested object to the child's JSON would break this search.
  size_t start = text.rfind('{');
  if (start == std::string::npos) {
    std::cerr << "GameBench: a round printed no figures (exit status " << status << ")\n";
    return std::nullopt;
  }
  // With exceptions turned off, bad text gives a discarded value. A line without a status counts
  // as failed too, through the default of 1 below.
  json j = json::parse(text.substr(start), nullptr, false);
  if (j.is_discarded() || j.value("status", 1) != 0) {
    std::cerr << "GameBench: a round failed: " << (j.is_discarded() ? text : j.value("error", std::string("?")))
              << '\n';
    return std::nullopt;
  }
  return j;
}

// A pack of 20 tracks (the default level under 20 names) kept in `cache` as a download
// leaves it; false when the level cannot be read.
bool keepBenchPack(const std::string& cache) {
  std::string level, why;
  if (!hr::ReadTextFile(DefaultLevelPath(), 4 << 20, level, why)) return false;
  std::vector<Korvane::Game::BundleEntry> entries;
  for (int i = 1; i <= 20; ++i) entries.push_back({"levels/track" + std::to_string(i) + ".json", level});
  const std::string tar = Korvane::Game::BundleArchive::Write(entries);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  return Korvane::Game::BundleCache::Store("data", Korvane::Game::BundleManifest::Of("bench", 1, "0", entries, tar),
                                           tar, why);
}

struct Figure {
  std::vector<double> values;
  void add(double v) {
    // Negative values stand for moments that were not reached.
    if (v >= 0) values.push_back(v);
  }
  double median() const {
    if (values.empty()) return NAN;
    // Sorts a copy, leaving the rounds in the order they ran. Values 3, 1, 2 give 2; values 1, 2,
    // 3, 4 give 2.5. With no values the result is NAN, which the table shows as a dash.
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  }
  double lo() const { return values.empty() ? NAN : *std::min_element(values.begin(), values.end()); }
  double hi() const { return values.empty() ? NAN : *std::max_element(values.begin(), values.end()); }
};

struct Row {
  std::string name;
  Figure figure;
  std::string unit;
  // NAN means the row has no goal and is only reported.
  double goal = NAN;
  bool atLeast = true;  // the goal is a floor (else a ceiling)
  int decimals = 1;
};

std::string fixed(double v, int decimals) {
  if (std::isnan(v)) return "-";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void printTable(const std::vector<Row>& rows) {
  std::printf("\n%-52s %12s %20s %12s  %s\n", "figure", "median", "(min-max)", "goal", "met");
  for (const Row& r : rows) {
    double m = r.figure.median();
    std::string range = r.figure.values.size() > 1
                            ? "(" + fixed(r.figure.lo(), r.decimals) + "-" + fixed(r.figure.hi(), r.decimals) + ")"
                            : "";
    std::string goal, met;
    if (!std::isnan(r.goal)) {
      goal = (r.atLeast ? ">= " : "<= ") + fixed(r.goal, r.decimals);
      // A goal without any measured value shows a question mark, so a row whose rounds all failed
      // is not mistaken for a missed goal.
      met = std::isnan(m) ? "?" : ((r.atLeast ? m >= r.goal : m <= r.goal) ? "yes" : "NO");
    }
    std::printf("%-52s %12s %20s %12s  %s\n", (r.name + (r.unit.empty() ? "" : " (" + r.unit + ")")).c_str(),
                fixed(m, r.decimals).c_str(), range.c_str(), goal.c_str(), met.c_str());
  }
}

// Two cores for the small-machine rounds: HR_BENCH_CORES="a,b", else the last two this
// process may run on.
std::vector<int> twoCores() {
  std::vector<int> cores;
  // The list is used as given, so three numbers pin the small rounds to three cores.
  if (const char* env = std::getenv("HR_BENCH_CORES")) {
    std::stringstream ss(env);
    std::string c;
    while (std::getline(ss, c, ',')) cores.push_back(std::atoi(c.c_str()));
    return cores;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  // Asks for the cores this process may use, so a limit set from outside is respected.
  sched_getaffinity(0, sizeof set, &set);
  // Counts down and inserts at the front, so the result is in rising order: cores 0 to 7 give 6
  // and 7. If only one core is allowed, the list has one entry.
  for (int c = CPU_SETSIZE - 1; c >= 0 && cores.size() < 2; --c)
    if (CPU_ISSET(c, &set)) cores.insert(cores.begin(), c);
  return cores;
}

// Every core this process may run on.
std::vector<int> allCores() {
  std::vector<int> cores;
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

std::string coreList(const std::vector<int>& cores) {
  std::string s;
  for (int c : cores) s += (s.empty() ? "" : ",") + std::to_string(c);
  return s;
}

// Extreme Tux Racer's fps at `size` on `cores` (bench/EtrFps.sh), or NAN with the reason.
double etrFps(const std::string& size, const std::vector<int>& cores, double seconds, std::string& why) {
  const std::string cmd = std::string("'") + HR_SOURCE_DIR + "/bench/EtrFps.sh' " + size + " " + coreList(cores) + " " +
                          fixed(seconds, 0) + " 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) {
    why = "bench/EtrFps.sh did not start";
    return NAN;
  }
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  pclose(f);
  std::smatch m;
  if (std::regex_search(out, m, std::regex(R"(etr fps ([0-9.]+))"))) return std::atof(m[1].str().c_str());
  why = std::regex_search(out, m, std::regex(R"(etr absent: ([^\n]*))")) ? m[1].str() : out;
  return NAN;
}

// The two figures of `scripts/web --bench` output: fps while racing and the GPU process's
// CPU per frame.
void browserRows(const std::string& file, std::vector<Row>& rows) {
  std::ifstream f(file);
  std::string line;
  Row fps{"browser 540x960, autopilot: fps", {}, "", 45.0, true};
  Row gpu{"browser: GPU-process CPU per frame", {}, "ms"};
  std::smatch m;
  // Each matching line adds a value, so output holding several runs gets a median as well. A file
  // that cannot be opened gives no lines, and both rows stay empty.
  while (std::getline(f, line)) {
    if (std::regex_search(line, m, std::regex(R"(autopilot racing\s+([0-9.]+) fps)")))
      fps.figure.add(std::atof(m[1].str().c_str()));
    if (std::regex_search(line, m, std::regex(R"(gpu-process ([0-9.]+))"))) gpu.figure.add(std::atof(m[1].str().c_str()));
  }
  rows.push_back(fps);
  rows.push_back(gpu);
}

int runTable(const std::vector<std::string>& args) {
  int rounds = 0;
  double seconds = 12.0;
  std::string only, browser;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--rounds" && i + 1 < args.size())
      rounds = std::max(1, std::atoi(args[++i].c_str()));
    else if (args[i] == "--seconds" && i + 1 < args.size())
      seconds = std::max(3.0, std::atof(args[++i].c_str()));
    else if (args[i] == "--only" && i + 1 < args.size())
      only = args[++i];
    else if (args[i] == "--browser" && i + 1 < args.size())
      browser = args[++i];
    else if (args[i].rfind("--benchmark_filter=", 0) == 0) {
      // scripts/bench hands every benchmark the same arguments: run only when picked.
      std::string filter = args[i].substr(19);
      if (!std::regex_search(std::string("GameBench"), std::regex(filter))) return 0;
    }
  }
  auto want = [&](const char* kind) { return only.empty() || only == kind; };
  const std::vector<int> two = twoCores();
  char prefsDir[] = "/tmp/hr-gamebench-XXXXXX";
  if (!mkdtemp(prefsDir)) return 1;
  const std::string prefs = std::string(prefsDir) + "/prefs.json";
  std::vector<Row> rows;
  std::printf("GameBench: medians of fresh processes; two-core rounds on cores %d,%d with LP_NUM_THREADS=2\n",
              two.empty() ? -1 : two[0], two.size() > 1 ? two[1] : -1);

  if (want("window")) {
    const int n = rounds ? rounds : 3;
    Row small{"window 540x960, 2 cores, field + traffic: fps", {}, "", 60.0};
    Row smallCpu{"  CPU per frame, all threads", {}, "ms"};
    Row smallScale{"  3D scene scale (1: every pixel; it follows the frame time)", {}, "", NAN, true, 2};
    Row big{"window 1280x720, all cores: fps", {}, "", 160.0};
    Row bigCpu{"  CPU per frame, all threads", {}, "ms"};
    Row bigScale{"  3D scene scale", {}, "", NAN, true, 2};
    Row own{"window 540x960: own memory (anonymous, heap in it)", {}, "MB", 40.0, false};
    Row heap{"  of which heap", {}, "MB"};
    Row rss{"window 540x960: peak resident size", {}, "MB", 120.0, false};
    // Extreme Tux Racer in the same rounds, on the same cores, right after each of ours.
    Row etrSmall{"Extreme Tux Racer 540x960, the same 2 cores: fps", {}, ""};
    Row ratioSmall{"  ours / Extreme Tux Racer at 540x960", {}, "", 1.0, true, 2};
    Row etrBig{"Extreme Tux Racer 1280x720, all cores: fps", {}, ""};
    Row ratioBig{"  ours / Extreme Tux Racer at 1280x720", {}, "", 1.0, true, 2};
    std::string etrWhy;
    const std::vector<int> all = allCores();
    for (int k = 0; k < n; ++k) {
      std::vector<std::string> race{"--autopilot", "--seed", std::to_string(k + 1), "--seconds",
                                    std::to_string(seconds + 2.5), "--prefs", prefs};
      Round r{race, {{"LP_NUM_THREADS", "2"}}, two};
      r.args.insert(r.args.end(), {"--width", "540", "--height", "960"});
      if (auto j = runRound(r)) {
        small.figure.add((*j)["fps"]);
        const double etr = etrWhy.empty() ? etrFps("540x960", two, seconds, etrWhy) : NAN;
        if (!std::isnan(etr)) etrSmall.figure.add(etr), ratioSmall.figure.add((*j)["fps"].get<double>() / etr);
        smallCpu.figure.add((*j)["cpu_ms_per_frame"]);
        smallScale.figure.add((*j)["scene_scale"]);
        own.figure.add((*j)["own_mb"]);
        heap.figure.add((*j)["heap_mb"]);
        rss.figure.add((*j)["peak_rss_mb"]);
      }
      Round b{race, {}, {}};
      b.args.insert(b.args.end(), {"--width", "1280", "--height", "720"});
      if (auto j = runRound(b)) {
        big.figure.add((*j)["fps"]);
        const double etr = etrWhy.empty() ? etrFps("1280x720", all, seconds, etrWhy) : NAN;
        if (!std::isnan(etr)) etrBig.figure.add(etr), ratioBig.figure.add((*j)["fps"].get<double>() / etr);
        bigCpu.figure.add((*j)["cpu_ms_per_frame"]);
        bigScale.figure.add((*j)["scene_scale"]);
      }
    }
    if (!etrWhy.empty()) etrSmall.name = etrBig.name = "Extreme Tux Racer: not measured, " + etrWhy;
    for (Row* r : {&small, &smallCpu, &smallScale, &etrSmall, &ratioSmall, &big, &bigCpu, &bigScale, &etrBig, &ratioBig})
      if (etrWhy.empty() || (r != &etrBig && r != &ratioBig && r != &ratioSmall)) rows.push_back(*r);
    for (Row* r : {&own, &heap, &rss}) rows.push_back(*r);
  }

  if (want("headless")) {
    const int n = rounds ? rounds : 5;
    Row race{"headless race, whole field: racer-s per CPU-s", {}, "", 10000.0, true, 0};
    Row timed{"  the same race with --seconds", {}, "", NAN, true, 0};
    Row ratio{"  without --seconds / with (no slower)", {}, "", 1.0, true, 2};
    Row racers{"  racers on average (player, opponents, cars)", {}, ""};
    Row own{"headless: own memory (anonymous, heap in it)", {}, "MB", 30.0, false};
    for (int k = 0; k < n; ++k) {
      std::vector<std::string> a{"--headless", "--autopilot", "--seed", std::to_string(k + 1), "--prefs", prefs};
      auto j = runRound({a, {}, {}});
      if (!j) continue;
      double rate = (*j)["racer_s"].get<double>() / std::max(1e-9, (*j)["cpu_s"].get<double>());
      race.figure.add(rate);
      racers.figure.add((*j)["racer_s"].get<double>() / std::max(1e-9, (*j)["game_s"].get<double>()));
      own.figure.add((*j)["own_mb"]);
      a.insert(a.end(), {"--seconds", fixed((*j)["game_s"].get<double>(), 3)});
      if (auto t = runRound({a, {}, {}})) {
        double timedRate = (*t)["racer_s"].get<double>() / std::max(1e-9, (*t)["cpu_s"].get<double>());
        timed.figure.add(timedRate);
        ratio.figure.add(rate / timedRate);
      }
    }
    for (Row* r : {&race, &timed, &ratio, &racers, &own}) rows.push_back(*r);
  }

  if (want("tube")) {
    // The ride from the ready screen: the bot taps at once, so after the warm-up it rides.
    const int n = rounds ? rounds : 3;
    Row win{"tube ride: window 540x960, 2 cores: fps", {}, "", 60.0};
    Row winCpu{"  CPU per frame, all threads", {}, "ms"};
    Row head{"tube ride: headless, one core: times real time", {}, "", 5000.0, true, 0};
    Row ridden{"  game seconds a round (to the finish and the panel)", {}, "", NAN, true, 1};
    for (int k = 0; k < n; ++k) {
      std::vector<std::string> a{"--scene", "SliderScene", "--autopilot", "--seed", std::to_string(k + 1),
                                 "--prefs", prefs};
      std::vector<std::string> w = a;
      w.insert(w.end(), {"--seconds", std::to_string(seconds + 2.5), "--width", "540", "--height", "960"});
      if (auto j = runRound({w, {{"LP_NUM_THREADS", "2"}}, two})) {
        win.figure.add((*j)["fps"]);
        winCpu.figure.add((*j)["cpu_ms_per_frame"]);
      }
      a.insert(a.begin(), "--headless");
      if (auto j = runRound({a, {}, {two.empty() ? 0 : two.back()}})) {
        head.figure.add((*j)["game_s"].get<double>() / std::max(1e-9, (*j)["cpu_s"].get<double>()));
        ridden.figure.add((*j)["game_s"]);
      }
    }
    for (Row* r : {&win, &winCpu, &head, &ridden}) rows.push_back(*r);
  }

  if (want("startup")) {
    const int n = rounds ? std::max(rounds, 3) : 8;
    Row open{"start-up, all cores: window and renderer ready", {}, "s", NAN, false, 3};
    Row first{"start-up, all cores: first frame", {}, "s", 0.1, false, 3};
    Row ready{"start-up, all cores: raceable scene", {}, "s", 0.2, false, 3};
    Row first2{"start-up, 2 cores: first frame", {}, "s", 0.1, false, 3};
    Row ready2{"start-up, 2 cores: raceable scene", {}, "s", 0.2, false, 3};
    // The same first frame of an empty scene: what loading the GL driver and opening a window
    // cost on their own, so the part that is the game's shows.
    Row empty{"start-up, all cores: an empty GL window's first frame", {}, "s", NAN, false, 3};
    Row ours{"  the game's own part of its first frame", {}, "s", NAN, false, 3};
    for (int k = 0; k < n; ++k) {
      if (auto j = runRound({{"--empty-gl"}, {}, {}})) empty.figure.add((*j)["first_frame"]);
      std::vector<std::string> a{"--seconds", "0.6", "--seed", std::to_string(k + 1), "--prefs", prefs};
      if (auto j = runRound({a, {}, {}})) {
        open.figure.add((*j)["started"]);
        first.figure.add((*j)["first_frame"]);
        ready.figure.add((*j)["raceable"]);
      }
      if (auto j = runRound({a, {{"LP_NUM_THREADS", "2"}}, two})) {
        first2.figure.add((*j)["first_frame"]);
        ready2.figure.add((*j)["raceable"]);
      }
    }
    ours.figure.add(first.figure.median() - empty.figure.median());
    for (Row* r : {&open, &first, &ready, &first2, &ready2, &empty, &ours}) rows.push_back(*r);
  }

  if (want("packs")) {
    // What a kept pack costs each start: read, every hash checked, every level validated.
    const int n = rounds ? std::max(rounds, 3) : 10;
    Row reg{"pack of 20 tracks: checked and registered", {}, "ms", 50.0, false, 1};
    Row ready{"start-up with it kept, all cores: raceable scene", {}, "s", 0.2, false, 3};
    const std::string cache = std::string(prefsDir) + "/cache";
    const char* before = getenv("XDG_CACHE_HOME");
    const std::string saved = before ? before : "";
    if (keepBenchPack(cache)) {
      for (int k = 0; k < n; ++k) {
        hr::Engine engine;
        const double t0 = monotonicSeconds();
        RegisterTrackAssets(engine);
        reg.figure.add((monotonicSeconds() - t0) * 1000.0);
        if (!Korvane::Game::AssetBundleMgr::set.count("data")) std::cerr << "GameBench: the kept pack was refused\n";
        Korvane::Game::AssetBundleMgr::UnloadAll();
      }
      for (int k = 0; k < n; ++k) {
        std::vector<std::string> a{"--seconds", "0.6", "--seed", std::to_string(k + 1), "--prefs", prefs};
        if (auto j = runRound({a, {{"XDG_CACHE_HOME", cache}}, {}})) ready.figure.add((*j)["raceable"]);
      }
    }
    before ? setenv("XDG_CACHE_HOME", saved.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    for (Row* r : {&reg, &ready}) rows.push_back(*r);
  }

  if (!browser.empty()) browserRows(browser, rows);
  printTable(rows);
  std::remove(prefs.c_str());
  std::remove((prefs + ".lock").c_str());
  rmdir(prefsDir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // --child counts only as the first argument; the arguments after it go to runChild.
  if (!args.empty() && args[0] == "--child") return runChild({args.begin() + 1, args.end()});
  return runTable(args);
}
