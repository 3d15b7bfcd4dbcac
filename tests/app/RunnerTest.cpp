#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"
#include "app/ResultJson.h"
#include "app/Runner.h"
#include "app/TraceWriter.h"
#include "content/run/RacerTrace.h"
#include "content/level/LevelFile.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/bundle/BundleArchive.h"
#include "framework/bundle/BundleCache.h"
#include "framework/bundle/BundleInfo.h"
#include "framework/bundle/BundleManifest.h"

namespace hr::app {
namespace {

namespace fs = std::filesystem;

// A scratch directory per test and a way to run the binary's Main in-process.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id together keep tests apart, even when several test processes run at
    // the same time.
    dir_ = fs::temp_directory_path() /
           ("hillrush-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The log file goes to the scratch folder, not the user's state folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer be valid once the variable changes.
    savedState_ = state ? std::optional<std::string>(state) : std::nullopt;
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  void TearDown() override {
    // An unset variable and an empty one are different states, so an empty optional leads to
    // unsetenv and not to setting an empty text.
    if (savedState_)
      ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the path is handed back. An existing file of that name is replaced.
    std::ofstream(path(name)) << text;
    return path(name);
  }
  // Runs headless with a private prefs file (unless `args` names one), plus `args`.
  int run(std::vector<std::string> args) {
    std::vector<std::string> all = {"hillrush", "--headless"};
    if (std::find(args.begin(), args.end(), "--prefs") == args.end()) all.insert(all.end(), {"--prefs", path("prefs.json")});
    all.insert(all.end(), args.begin(), args.end());
    // Both streams are emptied so that result() and the error checks see this run's output and
    // nothing from an earlier one.
    out_.str("");
    err_.str("");
    return Main(all, out_, err_);
  }
  // The same without --headless (only for arguments refused before a window opens).
  int runWindowed(std::vector<std::string> args) {
    // Screenshot cases come through here because --screenshot with --headless is already refused
    // while parsing, which would hide the check of the file.
    std::vector<std::string> all = {"hillrush", "--prefs", path("prefs.json")};
    all.insert(all.end(), args.begin(), args.end());
    out_.str("");
    err_.str("");
    return Main(all, out_, err_);
  }
  // The ordered type keeps the keys as printed, which the key order test relies on. The parser
  // takes exactly one JSON value and throws on a second line, so runs of several races use
  // results().
  nlohmann::ordered_json result() const { return nlohmann::ordered_json::parse(out_.str()); }
  // One result object per line of the output.
  std::vector<nlohmann::json> results() const {
    std::vector<nlohmann::json> out;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // A failed assertion here ends this helper and marks the test as failed, but the calling test
  // goes on. ASSERT macros also need a function that returns void.
  void storeMoney(int total) const {
    PrefsStore prefs(path("prefs.json"));
    prefs.SetInt("AllMoney", total);
    ASSERT_TRUE(prefs.Save());
  }
  // The fallback of -1 cannot be mistaken for a stored total of 0 when the key or the file is
  // absent.
  int storedMoney() const { return PrefsStore(path("prefs.json")).GetInt("AllMoney", -1); }
  // The short practice run, or the same with a row of stones across the whole road that
  // nobody gets past.
  static std::string practice() { return (fs::path(DefaultLevelPath()).parent_path() / "practice.json").string(); }
  std::string blockedPractice() const {
    nlohmann::json level = nlohmann::json::parse(std::ifstream(practice()));
    // Five stones stand 2.75 apart at the same distance along the road, 150, with offsets from
    // -5.5 to 5.5. The changed level goes to the scratch folder, so the shipped one stays as it
    // is.
    for (double x : {-5.5, -2.75, 0.0, 2.75, 5.5})
      level["props"].push_back({{"type", "stone"}, {"at", 150}, {"offset", x}});
    return write("blocked.json", level.dump());
  }

  fs::path dir_;
  // Empty when XDG_STATE_HOME was not set before the test; TearDown depends on that difference.
  std::optional<std::string> savedState_;
  std::ostringstream out_, err_;
};

TEST_F(RunnerTest, ResultObjectHasEveryKeyInOrderAndNoRaceDefaults) {
  {
    PrefsStore prefs(path("prefs.json"));
    prefs.SetInt("AllMoney", 250);
    ASSERT_TRUE(prefs.Save());
  }
  ASSERT_EQ(run({"--scene", "Empty", "--seconds", "1", "--seed", "42", "--json"}), 0) << err_.str();
  auto r = result();
  std::vector<std::string> keys;
  for (auto& [k, v] : r.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"scene", "seed", "outcome", "rank", "knockouts", "race_money", "multiplier",
                                            "money_total", "money_saved", "game_seconds", "frames", "physics_steps",
                                            "wall_seconds", "version", "racers"}));
  EXPECT_EQ(r["scene"], "Empty");
  EXPECT_EQ(r["seed"], 42);
  EXPECT_EQ(r["outcome"], "running");
  EXPECT_EQ(r["rank"], 0);
  EXPECT_EQ(r["knockouts"], 0);
  EXPECT_EQ(r["race_money"], 0);
  EXPECT_EQ(r["multiplier"], 1);
  EXPECT_EQ(r["money_total"], 250);
  EXPECT_EQ(r["money_saved"], true);
  EXPECT_GE(r["wall_seconds"].get<double>(), 0.0);
  EXPECT_EQ(r["version"], Korvane::Game::BundleInfo::Version());
  EXPECT_EQ(r["racers"], 0.0);
}

TEST_F(RunnerTest, FramesAndPhysicsStepsFollowTheFrameAndFixedSteps) {
  struct Case {
    const char *seconds, *frameDt, *fixedDt;
    long frames, steps;
  };
  // Frames are seconds divided by the frame step, and physics steps are seconds divided by the
  // fixed step, whole ones only. In the first row 3 / 0.01666 gives 180 and 3 / 0.02 gives 150. In
  // the third, each of the 8 frames spans 12.5 steps, yet all 100 have to run. In the fourth, 0.5
  // / 0.04 is 12.5, so 12 steps are complete.
  const Case cases[] = {
      {"3", "0.0166666666667", "0.02", 180, 150},
      {"1", "0.05", "0.01", 20, 100},
      {"2", "0.25", "0.02", 8, 100},  // longer frames than the engine's stall cap
      {"0.5", "0.0333333333333", "0.04", 15, 12},
      {"0", "0.02", "0.02", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.seconds) + " s, frame " + c.frameDt + ", step " + c.fixedDt);
    ASSERT_EQ(run({"--scene", "Empty", "--seconds", c.seconds, "--frame-dt", c.frameDt, "--fixed-dt", c.fixedDt,
                   "--json"}),
              0)
        << err_.str();
    auto r = result();
    EXPECT_EQ(r["frames"], c.frames);
    EXPECT_EQ(r["physics_steps"], c.steps);
    // The frame steps are rounded decimals, so the sum misses the round number slightly: 15 frames
    // of 0.0333333333333 end just short of 0.5. The tolerance absorbs that, but is far smaller
    // than one frame.
    EXPECT_NEAR(r["game_seconds"].get<double>(), std::stod(c.seconds), 1e-5);
    EXPECT_EQ(r["scene"], "Empty");
  }
}

TEST_F(RunnerTest, TraceHasOneLinePerPhysicsStep) {
  std::string trace = path("trace.jsonl");
  ASSERT_EQ(run({"--scene", "Empty", "--seconds", "1", "--fixed-dt", "0.02", "--trace", trace, "--json"}), 0)
      << err_.str();
  std::ifstream in(trace);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    auto j = nlohmann::ordered_json::parse(line);
    ++n;
    // No race scene: only the clock and the scene.
    ASSERT_EQ(j.size(), 2u) << line;
    // The count goes up before this check, so the first line must carry 0.02, the time at the end
    // of the first step, and the 50th must carry 1.0.
    EXPECT_NEAR(j["t"].get<double>(), n * 0.02, 1e-9) << line;
    EXPECT_EQ(j["scene"], "Empty");
  }
  EXPECT_EQ(n, 50);
  EXPECT_EQ(result()["physics_steps"], n);
}

// The game's own scenes: the loader hands over to the race, whose lines carry the racer, and
// the bot finger gets the racer moving.
TEST_F(RunnerTest, AutopilotRaceTraceCarriesTheRacer) {
  std::string trace = path("race.jsonl");
  ASSERT_EQ(run({"--autopilot", "--seed", "3", "--seconds", "4", "--trace", trace, "--json"}), 0) << err_.str();
  std::ifstream in(trace);
  std::string line;
  long n = 0, raceLines = 0;
  bool moved = false;
  while (std::getline(in, line)) {
    auto j = nlohmann::ordered_json::parse(line);
    ++n;
    // Lines from the loader scene lack the racer's keys, so they are skipped here, but they were
    // already counted in n, which is later compared with all physics steps of the run.
    if (j["scene"] != "MainScene") continue;
    ++raceLines;
    ASSERT_TRUE(j.contains("pos") && j.contains("wayIndex") && j.contains("getScoreBoard")) << line;
    // One line with startMove set is enough; the flag stays true whatever later lines say.
    moved = moved || j["startMove"].get<bool>();
  }
  auto r = result();
  EXPECT_EQ(r["scene"], "MainScene");
  EXPECT_EQ(r["physics_steps"], n);
  EXPECT_GT(raceLines, 0);
  EXPECT_TRUE(moved);
  // A result without a race reports rank 0, so 1 or more shows that a race was there to be ranked
  // in.
  EXPECT_GE(r["rank"].get<int>(), 1);
}

// The tube ride straight from the command line: the bot rides it to the end, the result says
// so with the coins (paid into the total), and each line carries the rider and its camera.
TEST_F(RunnerTest, AutopilotTubeRideEndsInAFinishAndItsTraceCarriesTheRider) {
  std::string trace = path("tube.jsonl");
  ASSERT_EQ(run({"--scene", "SliderScene", "--autopilot", "--seed", "2", "--trace", trace, "--json"}), 0)
      << err_.str();
  auto r = result();
  EXPECT_EQ(r["scene"], "SliderScene");
  EXPECT_EQ(r["outcome"], "finish");
  const int coins = r["coins"].get<int>();
  EXPECT_GT(coins, 0);
  EXPECT_EQ(r["race_money"], 10 * coins);
  EXPECT_EQ(r["money_total"], 10 * coins);
  EXPECT_EQ(storedMoney(), 10 * coins);

  std::ifstream in(trace);
  std::set<std::string> views;
  bool onBoard = false;
  long n = 0;
  for (std::string line; std::getline(in, line); ++n) {
    auto j = nlohmann::ordered_json::parse(line);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    ASSERT_EQ(keys, (std::vector<std::string>{"t", "pos", "speed", "wayIndex", "inRoad", "inSlider", "inAir",
                                              "inSuidao", "camera", "coins", "scene"}))
        << line;
    ASSERT_EQ(j["pos"].size(), 3u);
    views.insert(j["camera"].get<std::string>());
    onBoard = onBoard || j["inSlider"].get<bool>();
  }
  EXPECT_EQ(r["physics_steps"], n);
  EXPECT_TRUE(onBoard);
  // Before the tap the machine has no state yet.
  EXPECT_EQ(views, (std::set<std::string>{"", "Idle", "SliderR"})) << "views seen";
}

// Nothing a race leaves behind in the process (singletons, caches, tables) changes the next
// one: the same seed twice in one process gives the same trace, byte for byte, through the
// whole race to its end panel.
TEST_F(RunnerTest, TheSameSeedTwiceInOneProcessGivesTheSameTrace) {
  auto race = [&](const std::string& name) {
    std::string trace = path(name + ".jsonl");
    EXPECT_EQ(run({"--autopilot", "--seed", "5", "--level", practice(), "--prefs", path(name + "-prefs.json"),
                   "--trace", trace}),
              0)
        << err_.str();
    std::ifstream in(trace);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = race("first");
  EXPECT_NE(first.find("\"getScoreBoard\":true"), std::string::npos) << "the race reaches its end";
  EXPECT_TRUE(first == race("second"));
}

// `racers` adds up each race step's length times the racers it moved (no cars on the practice
// run: the player and the opponents). The trace counts opponents after the step, so a step
// with a knock-out in it counts one more racer than its line shows.
TEST_F(RunnerTest, RacersAreTheRaceStepsTimesTheRacersInThem) {
  std::string trace = path("race.jsonl");
  ASSERT_EQ(run({"--autopilot", "--level", practice(), "--seed", "2", "--races", "2", "--trace", trace, "--json"}), 0)
      << err_.str();
  std::ifstream in(trace);
  std::string line;
  std::vector<double> fromTrace{0.0};
  std::vector<int> knockouts{0};
  std::string scene;
  while (std::getline(in, line)) {
    auto j = nlohmann::ordered_json::parse(line);
    if (j["scene"] == "MainScene" && j.contains("opponents")) {
      fromTrace.back() += 0.02 * (1 + j["opponents"].get<int>());
      knockouts.back() = j["knockouts"].get<int>();
    } else if (scene == "MainScene") {  // the race is over: the next one counts anew
      fromTrace.push_back(0.0);
      knockouts.push_back(0);
    }
    scene = j["scene"];
  }
  auto races = results();
  ASSERT_EQ(races.size(), 2u) << out_.str();
  for (size_t i = 0; i < races.size(); ++i) {
    SCOPED_TRACE(races[i].dump());
    const double racers = races[i]["racers"].get<double>();
    EXPECT_GT(fromTrace[i], 100.0);  // a whole race of the field
    EXPECT_GE(racers, fromTrace[i] - 1e-3);
    EXPECT_LE(racers, fromTrace[i] + 0.02 * knockouts[i] + 1e-3);
  }
}

// Races back to back on one preferences file: the bot claims each win, and each race's result
// comes when its reload starts, with the total stored by then.
TEST_F(RunnerTest, AutopilotRacesBackToBackAndEachWinAddsItsMoney) {
  storeMoney(1000);
  ASSERT_EQ(run({"--autopilot", "--level", practice(), "--seed", "4", "--races", "3", "--json"}), 0) << err_.str();
  auto races = results();
  ASSERT_EQ(races.size(), 3u) << out_.str();
  long total = 1000;
  double lastEnd = 0;
  for (auto& r : races) {
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["scene"], "MainScene");
    ASSERT_EQ(r["outcome"], "win");  // nothing stands in the way on the practice run
    // The expected total is built up from each line's own figures. A race_money of 50 with
    // multiplier 3, for example, would have to lift money_total from 1000 to 1150 in that same
    // line.
    total += r["race_money"].get<long>() * r["multiplier"].get<long>();
    EXPECT_EQ(r["money_total"], total);
    // game_seconds counts from the start of the run and is not reset by a reload, so each race is
    // measured against the end of the one before.
    EXPECT_GT(r["game_seconds"].get<double>(), lastEnd + 10);  // a whole race each
    lastEnd = r["game_seconds"].get<double>();
  }
  EXPECT_EQ(storedMoney(), total);
  EXPECT_GT(total, 1000);

  // A total near the top stops there.
  storeMoney(INT32_MAX - 5);
  ASSERT_EQ(run({"--autopilot", "--level", practice(), "--seed", "4", "--json"}), 0) << err_.str();
  ASSERT_EQ(results().size(), 1u);  // one race unless told otherwise
  // The start lies 5 below the largest 32-bit value, so a win worth more than 5 gives a sum that
  // no longer fits an int. The total has to stop at the limit, both in the result and in the file.
  EXPECT_EQ(result()["money_total"], INT32_MAX);
  EXPECT_EQ(storedMoney(), INT32_MAX);
}

// On any screen, down to a pixel, where the panel's button is smaller than the finger's
// margin from the edges.
TEST_F(RunnerTest, AutopilotPlaysAgainAfterALossWhichPaysNothing) {
  storeMoney(70);
  const std::string level = blockedPractice();
  for (const char* size : {"540x960", "1x1", "2x2"}) {
    const std::string s = size, w = s.substr(0, s.find('x')), h = s.substr(s.find('x') + 1);
    ASSERT_EQ(run({"--autopilot", "--level", level, "--seed", "1", "--races", "2", "--width", w, "--height", h,
                   "--seconds", "60", "--json"}),
              0)
        << err_.str();
    auto races = results();
    ASSERT_EQ(races.size(), 2u) << size << ": " << out_.str();
    for (auto& r : races) {
      EXPECT_EQ(r["outcome"], "lose") << r.dump();
      EXPECT_EQ(r["money_total"], 70) << r.dump();
    }
    EXPECT_GT(races[1]["game_seconds"].get<double>(), races[0]["game_seconds"].get<double>() + 2);
  }
}

// Nobody presses the panel's buttons without the bot, so the run ends when the panel shows:
// two seconds after the racer's death.
TEST_F(RunnerTest, WithoutTheBotTheRunEndsWhenThePanelShows) {
  std::string trace = path("trace.jsonl");
  // A short tap from 0.5 to 0.6 comes first. The press at 1 has no matching release, so the finger
  // stays down for the rest of the run. No --seconds is passed either, so the run has to end by
  // itself.
  std::string hold = write("hold.txt", "0.5 down 270 300\n0.6 up 270 300\n1 down 270 300\n");
  ASSERT_EQ(run({"--level", blockedPractice(), "--input", hold, "--trace", trace, "--json"}), 0) << err_.str();
  std::ifstream in(trace);
  std::optional<double> died;
  for (std::string line; std::getline(in, line) && !died;) {
    auto j = nlohmann::json::parse(line);
    // Lines from before the race scene have no isDie key, so the lookup falls back to false. The
    // loop stops at the first line with the flag set, which gives the time of death.
    if (j.value("isDie", false)) died = j["t"].get<double>();
  }
  ASSERT_TRUE(died);
  auto r = result();
  EXPECT_EQ(r["outcome"], "lose");
  EXPECT_NEAR(r["game_seconds"].get<double>(), *died + 2.0, 0.1);
}

// The engine is driven by hand here so that the limit can be a mere 100 bytes. A line with just a
// clock and a scene takes some twenty bytes, so twenty steps go well past it.
TEST_F(RunnerTest, TraceStopsAtItsSizeLimitWithWholeLinesAndSaysSo) {
  Engine engine;
  std::string error, file = path("capped.jsonl");
  auto out = TraceWriter::openFile(file, error);
  ASSERT_TRUE(out) << error;
  auto* trace = engine.addModule<TraceWriter>(engine, file, std::move(*out), 100);
  for (int i = 0; i < 20; ++i) engine.frame(0.02);
  EXPECT_TRUE(trace->stopped());
  // Reaching the limit counts as a failure when finishing, with the reason in `error`, so a
  // shortened trace cannot pass for a complete one.
  EXPECT_FALSE(trace->finish(error));
  EXPECT_EQ(error, file + ": stopped after " + std::to_string(trace->lines()) +
                       " lines at the 100-byte limit; the later steps are not in it");
  EXPECT_GT(trace->lines(), 0);
  std::ifstream in(file);
  std::string line;
  long n = 0;
  // Each line must parse on its own, so the writer has to stop before a line that would not fit
  // and may not cut it in half. The line count in the file must then match the writer's own.
  for (; std::getline(in, line); ++n) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(n, trace->lines());
  EXPECT_LE(fs::file_size(file), 100u);
}

TEST(TraceLine, RaceKeysComeBetweenTimeAndSceneInContractOrder) {
  RacerTrace r;
  r.pos = {1.5f, -2.f, 12.3f};
  r.speed = 40.1f;
  r.rank = 3;
  r.inJump = true;
  r.opponents = 9;
  r.knockouts = 2;
  RunFields fields = RunFields::object();
  r.appendTo(fields);
  auto j = TraceLine(0.04, fields, "MainScene");
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"t", "pos", "speed", "maxSpeed", "wayIndex", "rank", "startMove", "inJump",
                                            "getJump", "inFlip", "inAccelerate", "isDie", "isFinish", "getScoreBoard",
                                            "opponents", "knockouts", "lane", "scene"}));
  // Floats print as written, not with float noise.
  EXPECT_EQ(j.dump().rfind(R"({"t":0.04,"pos":[1.5,-2.0,12.3],"speed":40.1,)", 0), 0u) << j.dump();
  EXPECT_EQ(j["inJump"], true);
  EXPECT_EQ(j["rank"], 3);
  EXPECT_EQ(j["opponents"], 9);
  EXPECT_EQ(j["knockouts"], 2);
}

// Two scenes' hooks side by side: each adds its own keys, in order, without knowing the other.
TEST(RunHooks, EachSceneAddsItsKeysInTheOrderGiven) {
  Engine engine;
  RunHooks& hooks = RunHooks::of(engine);
  bool raceUp = false;
  hooks.trace.push_back([&](Engine&, RunFields& line) {
    if (!raceUp) return;
    line["inRoad"] = true;
    line["camera"] = "Road";
  });
  hooks.trace.push_back([](Engine&, RunFields& line) { line["music"] = 0.5; });
  hooks.result.push_back([&](Engine&) -> std::optional<RaceResult> {
    if (!raceUp) return std::nullopt;
    RaceResult r;
    r.outcome = "finish";
    r.extra["coins"] = 12;
    r.extra["best"] = 3;
    return r;
  });
  hooks.racers.push_back([](Engine&) { return 2; });
  hooks.racers.push_back([](Engine&) { return 3; });
  EXPECT_EQ(hooks.racerCount(engine), 5);

  auto keysOf = [](const nlohmann::ordered_json& j) {
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
  };
  auto traceLine = [&] {
    RunFields keys = RunFields::object();
    hooks.traceKeys(engine, keys);
    return TraceLine(1.0, keys, "SliderScene");
  };
  EXPECT_EQ(keysOf(traceLine()), (std::vector<std::string>{"t", "music", "scene"}));
  EXPECT_FALSE(hooks.race(engine));
  raceUp = true;
  EXPECT_EQ(keysOf(traceLine()), (std::vector<std::string>{"t", "inRoad", "camera", "music", "scene"}));

  auto j = ResultJson(RunStats{}, hooks.race(engine), 7);
  EXPECT_EQ(j["outcome"], "finish");
  std::vector<std::string> keys = keysOf(j);
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(keys.end() - 4, keys.end()),
            (std::vector<std::string>{"version", "racers", "coins", "best"}));
}

TEST_F(RunnerTest, BadFilesAndNamesExitTwoWithOneLineNamingThem) {
  std::string badLevel = write("bad-level.json", "{ not json");
  std::string badInput = write("bad-input.txt", "0 down 1 2\n0.5 wiggle 1 2\n");
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  const Case cases[] = {
      {{"--level", path("missing.json")}, path("missing.json")},
      {{"--level", badLevel}, badLevel},
      {{"--input", path("missing.txt")}, path("missing.txt")},
      {{"--input", badInput}, badInput + ":2:"},
      {{"--level", dir_.string()}, "--level " + dir_.string() + ": is a directory"},
      {{"--input", dir_.string()}, "--input " + dir_.string() + ": is a directory"},
      {{"--level", write("overflow.json", R"({"controlPoints": [[0, 0, 0], [0, 0, 1e400]]})")},
       "overflow.json: not valid JSON"},
      {{"--scene", "NoSuchScene"}, "NoSuchScene"},
      {{"--scene", "No\nSuch\x1b[2J"}, "--scene 'No\\x0aSuch\\x1b[2J'"},
      {{"--trace", path("no/such/dir/trace.jsonl")}, path("no/such/dir/trace.jsonl")},
      {{"--trace", dir_.string()}, dir_.string()},
      {{"--prefs", dir_.string()}, "--prefs " + dir_.string()},
      {{"--prefs", path("no/such/dir/prefs.json")}, "its folder " + path("no/such/dir") + " does not exist"},
      {{"--screenshot", "0.05:" + path("no/such/dir/shot.png")}, path("no/such/dir/shot.png")},
      {{"--screenshot", "0.05:" + dir_.string()}, "--screenshot " + dir_.string() + ": is a directory"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--width", "-5"}, "--width"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seconds", "0.1", "--json"});
    EXPECT_EQ(c.args[0] == "--screenshot" ? runWindowed(args) : run(args), 2) << c.named;
    std::string e = err_.str();
    EXPECT_NE(e.find(c.named), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e;  // exactly one line
    EXPECT_TRUE(out_.str().empty()) << out_.str();
  }
  EXPECT_TRUE(fs::is_directory(dir_));  // a directory given as --prefs stays where it is
  EXPECT_FALSE(fs::exists(path("no")));  // nor is a folder made for a path given
}

// A stop signal ends a headless race as a close would: the frame under way finished, the
// result of the race under way printed, the status a shell gives that signal; the handlers
// from before the run come back.
TEST_F(RunnerTest, AStopSignalEndsTheRaceWithItsResult) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction before = {}, after = {};
    sigaction(signal, nullptr, &before);
    bool sent = false;
    RunWatch watch;
    watch.frameDone = [&](Engine& engine) {
      if (sent || engine.time().time < 1.0) return;
      sent = true;
      std::raise(signal);
    };
    std::vector<std::string> args = {"hillrush", "--headless", "--autopilot", "--level", practice(), "--seed",
                                     "4",        "--prefs",    path("prefs.json"), "--json"};
    out_.str("");
    err_.str("");
    EXPECT_EQ(Main(args, out_, err_, &watch), 128 + signal) << err_.str();
    auto r = result();
    EXPECT_EQ(r["outcome"], "running");
    EXPECT_LT(r["game_seconds"].get<double>(), 1.05);  // no frame after the one it came in
    sigaction(signal, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
}

// A typo in the level races on with one warning naming the file and the key; --strict stops
// the game before anything starts.
TEST_F(RunnerTest, AnUnknownLevelKeyIsWarnedAndStrictRefusesIt) {
  nlohmann::json level = nlohmann::json::parse(std::ifstream(practice()));
  level["opponent"] = 3;
  const std::string file = write("typo.json", level.dump());
  const std::string warning = "--level " + file + R"(: unknown key "opponent", ignored (did you mean "opponents"?))";
  EXPECT_EQ(run({"--level", file, "--seconds", "0.1"}), 0) << err_.str();
  EXPECT_EQ(err_.str(), "hillrush: " + warning + "\n");
  EXPECT_EQ(run({"--level", file, "--seconds", "0.1", "--strict", "--json"}), 2);
  EXPECT_EQ(err_.str(), "hillrush: " + warning + " (--strict)\n");
  EXPECT_TRUE(out_.str().empty()) << out_.str();
  EXPECT_EQ(run({"--level", practice(), "--seconds", "0.1", "--strict"}), 0) << err_.str();
}

// The preferences folder goes away mid-race: the win's money cannot be stored. The run says
// so once on stderr, its result says the money is not saved, and it does not end as a
// success.
TEST_F(RunnerTest, AMoneySaveThatFailsIsSaidAndNeverReportedAsStored) {
  fs::create_directories(path("gone"));
  const std::string prefs = path("gone/prefs.json");
  RunWatch watch;
  bool broken = false;
  watch.frameDone = [&](Engine& engine) {
    if (broken || engine.time().time < 1.0) return;
    broken = true;
    fs::remove_all(path("gone"));
    std::ofstream(path("gone")) << "a file where the folder was";
  };
  std::vector<std::string> args = {"hillrush", "--headless", "--autopilot", "--level", practice(),
                                   "--seed",   "4",          "--prefs",     prefs,     "--json"};
  EXPECT_EQ(Main(args, out_, err_, &watch), 1);
  auto r = result();
  EXPECT_EQ(r["outcome"], "win");
  EXPECT_GT(r["money_total"].get<int>(), 0);
  EXPECT_EQ(r["money_saved"], false);
  const std::string e = err_.str();
  EXPECT_NE(e.find("could not write preferences file " + prefs), std::string::npos) << e;
  EXPECT_EQ(e.find('\n'), e.size() - 1) << e;  // said once
}

// An output named like one of the run's own inputs is refused before it can truncate it.
TEST_F(RunnerTest, AnOutputOverTheRunsOwnInputIsRefusedAndTheInputKept) {
  // A copy of the real level is used, so the level itself gives no cause for refusal and the clash
  // of the two paths is what gets reported.
  std::ifstream shipped(DefaultLevelPath());
  std::string levelText((std::istreambuf_iterator<char>(shipped)), {});
  std::string level = write("level.json", levelText);
  std::string script = write("script.txt", "0.1 down 10 10\n0.2 up 10 10\n");
  std::string prefs = write("prefs.json", R"({"AllMoney": 1234})");
  struct Case {
    std::vector<std::string> args;
    std::string file, named;
  };
  const Case cases[] = {
      {{"--level", level, "--trace", level}, level, "--trace " + level + ": is the --level file"},
      {{"--input", script, "--trace", script}, script, "is the --input file"},
      {{"--prefs", prefs, "--trace", prefs}, prefs, "is the --prefs file"},
      {{"--input", script, "--screenshot", "0.05:" + script}, script, "--screenshot " + script},
  };
  for (const Case& c : cases) {
    std::ifstream before(c.file);
    // The content is read before the run and compared in full afterwards, because the status alone
    // would not show that the file had been emptied first.
    std::string kept((std::istreambuf_iterator<char>(before)), {});
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--seconds", "0.1"});
    // Each row names the input pair first and the output option third. A new row has to keep that
    // order, or a screenshot case would run headless and be refused for another reason.
    EXPECT_EQ(c.args[2] == "--screenshot" ? runWindowed(args) : run(args), 2) << c.named;
    EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
    std::ifstream after(c.file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), kept) << c.file;
  }
}

// A bad argument must not cost the user an existing file.
TEST_F(RunnerTest, BadInputLeavesAnExistingTraceFileAlone) {
  std::string trace = write("trace.jsonl", "earlier run\n");
  // The scene name has to be checked before the trace file is opened for writing; in the other
  // order the old content would be gone by the time the run is refused.
  EXPECT_EQ(run({"--scene", "NoSuchScene", "--trace", trace, "--seconds", "1"}), 2);
  std::ifstream in(trace);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "earlier run\n");
}

// The engine log goes to the log file, and to stderr only with --verbose; a run's log
// replaces the last one.
TEST_F(RunnerTest, TheLogGoesToTheStateFolderAndToStderrOnlyWhenVerbose) {
  std::string prefs = write("prefs.json", "{ oops");  // a corrupt store is reported in the log
  const fs::path logFile = dir_ / "state" / "hillrush" / "hillrush.log";
  auto logText = [&] {
    std::ifstream in(logFile);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  ASSERT_EQ(run({"--scene", "Empty", "--prefs", prefs, "--seconds", "0.1"}), 0);
  EXPECT_NE(logText().find("warning: preferences file " + prefs), std::string::npos) << logText();
  EXPECT_EQ(err_.str(), "");

  write("prefs.json", "{ oops");
  ASSERT_EQ(run({"--scene", "Empty", "--prefs", prefs, "--seconds", "0.1", "--verbose"}), 0);
  // The version first, as in the file, then the warning.
  const std::string err = err_.str();
  const std::string first = "hillrush: info: " + VersionLine() + "\n";
  EXPECT_EQ(err.rfind(first, 0), 0u) << err;
  EXPECT_EQ(err.find("hillrush: warning: preferences file " + prefs), first.size()) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

  ASSERT_EQ(run({"--scene", "Empty", "--prefs", prefs, "--seconds", "0.1"}), 0);
  EXPECT_EQ(logText().find("preferences file"), std::string::npos) << "replaced at each start";
}

// --level pack:NAME races a track of the pack kept from a download, and names the pack's
// tracks when it has no such one.
TEST_F(RunnerTest, APackTrackRacesFromTheKeptPack) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> saved = cache ? std::optional<std::string>(cache) : std::nullopt;
  ::setenv("XDG_CACHE_HOME", path("cache").c_str(), 1);
  EXPECT_EQ(run({"--level", "pack:alps", "--seconds", "0.5"}), 2);
  EXPECT_NE(err_.str().find("--level pack:alps: no track pack is kept"), std::string::npos) << err_.str();

  std::ifstream in((fs::path(DefaultLevelPath()).parent_path() / "practice.json").string());
  const std::vector<Korvane::Game::BundleEntry> entries = {
      {"levels/alps.json", std::string((std::istreambuf_iterator<char>(in)), {})}};
  const std::string tar = Korvane::Game::BundleArchive::Write(entries);
  std::string why;
  ASSERT_TRUE(Korvane::Game::BundleCache::Store(
      "data", Korvane::Game::BundleManifest::Of("alps", 1, "1", entries, tar), tar, why))
      << why;
  EXPECT_EQ(run({"--level", "pack:alps", "--seconds", "0.5", "--scene", "MainScene"}), 0) << err_.str();
  std::ifstream log(dir_ / "state" / "hillrush" / "hillrush.log");
  const std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("race on track 'alps' (Practice Run, from the pack)"), std::string::npos) << text;
  EXPECT_EQ(run({"--level", "pack:nope", "--seconds", "0.5"}), 2);
  EXPECT_NE(err_.str().find("the kept pack 'alps' has no track 'nope' (its tracks: alps)"), std::string::npos)
      << err_.str();
  saved ? ::setenv("XDG_CACHE_HOME", saved->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(RunnerTest, ScriptedInputRunsToTheEnd) {
  std::string script = write("tap.txt", "# tap\n0.1 down 270 480\n0.3 up 270 480\n");
  ASSERT_EQ(run({"--scene", "Empty", "--input", script, "--seconds", "0.5", "--json"}), 0) << err_.str();
  // 0.5 s at the default frame step of 1/60 s makes 30 frames. The last event comes at 0.3, so the
  // end of the script does not end the run.
  EXPECT_EQ(result()["frames"], 30);
}


// A person's first run: the title, one tap on RACE, then a player who taps, holds and steers a
// little. The first race is the easy run and teaches; the next one is the chosen track.
TEST_F(RunnerTest, AFirstRaceTeachesOnATrackAPlayerWhoHoldsAndSteersALittleFinishes) {
  const std::string script = write("first.txt",
                                   "0.3 down 270 163\n0.4 up 270 163\n"  // RACE on the title
                                   "0.6 down 270 500\n0.7 up 270 500\n"  // start
                                   "1.0 down 270 500\n3 move 290 500\n5 move 255 500\n8 move 280 500\n");
  ASSERT_EQ(run({"--title", "on", "--input", script, "--json", "--verbose", "--trace", path("first.jsonl")}), 0)
      << err_.str();
  EXPECT_EQ(result()["outcome"], "win");
  EXPECT_NE(err_.str().find("race on track 'practice'"), std::string::npos) << err_.str();
  std::vector<std::string> lessons;
  std::ifstream trace(path("first.jsonl"));
  for (std::string line; std::getline(trace, line);) {
    auto j = nlohmann::json::parse(line);
    if (!j.contains("lesson") || j["lesson"] == "") continue;
    if (lessons.empty() || lessons.back() != j["lesson"]) lessons.push_back(j["lesson"]);
  }
  EXPECT_EQ(lessons, (std::vector<std::string>{"hold", "steer", "hit"}));
  auto settings = nlohmann::json::parse(std::ifstream(path("settings.json")));
  EXPECT_EQ(settings["firstRace"], 1);
  EXPECT_EQ(settings["prompts"], 7);  // no car or stone on the practice run: that one waits

  // Each lesson is given once: the next run races the chosen track and says nothing again.
  ASSERT_EQ(run({"--title", "on", "--input", script, "--seconds", "6", "--verbose", "--trace", path("next.jsonl")}), 0);
  EXPECT_NE(err_.str().find("race on track 'default'"), std::string::npos) << err_.str();
  std::ifstream next(path("next.jsonl"));
  for (std::string line; std::getline(next, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.contains("lesson")) {
      EXPECT_TRUE(j["lesson"] == "" || j["lesson"] == "hit" || j["lesson"] == "deadly") << line;
    }
  }
}

// Settings stored by an earlier run are what the race lives, as its trace shows; a bot or a
// script sees no title and no lessons.
TEST_F(RunnerTest, StoredSettingsShowInTheTraceAndACorruptFileIsKeptAside) {
  write("settings.json", R"({"shake": 0, "blur": 0, "marks": 1, "controls": 1, "stickSide": 2, "stickSize": 140})");
  ASSERT_EQ(run({"--autopilot", "--seconds", "3", "--trace", path("t.jsonl")}), 0) << err_.str();
  std::ifstream in(path("t.jsonl"));
  std::string line, last;
  while (std::getline(in, line)) last = line;
  auto j = nlohmann::json::parse(last);
  EXPECT_EQ(j["menu"], "");
  EXPECT_EQ(j["lesson"], "");
  EXPECT_EQ(j["shake"], 0.0);
  EXPECT_EQ(j["blur"], false);
  EXPECT_EQ(j["marks"], true);
  EXPECT_EQ(j["controls"], "halves");
  EXPECT_EQ(j["stick"], "right");
  EXPECT_EQ(j["stickSize"], 140);
  EXPECT_TRUE(j["startMove"]) << "the two halves still start and drive the race";

  write("settings.json", "{\"shake\": 0,");
  ASSERT_EQ(run({"--seconds", "0.5", "--verbose", "--trace", path("t2.jsonl")}), 0) << err_.str();
  EXPECT_TRUE(fs::exists(path("settings.json.corrupt")));
  const std::string err = err_.str();
  const size_t at = err.find("settings file");
  ASSERT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find("settings file", at + 1), std::string::npos) << "said once: " << err;
}

}  // namespace
}  // namespace hr::app
