#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/Replays.h"
#include "app/Runner.h"
#include "content/level/LevelFile.h"
#include "content/level/TubeLevel.h"
#include "engine/core/TextFile.h"
#include "engine/core/Engine.h"
#include "engine/replay/ReplayFile.h"
#include "game/player/GhostRacer.h"
#include "game/player/PlayerSystem.h"

namespace hr::app {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Result lines without the wall clock, the one key a replay cannot repeat.
std::vector<nlohmann::json> resultsOf(const std::string& out) {
  std::vector<nlohmann::json> r;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    j.erase("wall_seconds");
    r.push_back(j);
  }
  return r;
}

std::string practice() { return (fs::path(DefaultLevelPath()).parent_path() / "practice.json").string(); }

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hillrush-replay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::create_directories(dir_);
    const char* state = std::getenv("XDG_STATE_HOME");
    savedState_ = state ? std::optional<std::string>(state) : std::nullopt;
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
  }
  void TearDown() override {
    if (savedState_)
      ::setenv("XDG_STATE_HOME", savedState_->c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
    return path(name);
  }
  int run(std::vector<std::string> args) {
    std::vector<std::string> all = {"hillrush", "--headless"};
    all.insert(all.end(), args.begin(), args.end());
    out_.str("");
    err_.str("");
    return Main(all, out_, err_);
  }
  // Records a run with a fresh preferences file, then plays it back; both traces and both
  // result lists must be the same.
  void recordAndReplay(const std::vector<std::string>& args) {
    const std::string rec = path("run.hrr"), traceA = path("a.jsonl"), traceB = path("b.jsonl");
    fs::remove(path("prefs.json"));
    std::vector<std::string> first = {"--prefs", path("prefs.json"), "--record", rec, "--trace", traceA, "--json"};
    first.insert(first.end(), args.begin(), args.end());
    ASSERT_EQ(run(first), 0) << err_.str();
    const auto original = resultsOf(out_.str());
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(run({"--replay", rec, "--trace", traceB, "--json"}), 0) << err_.str();
    EXPECT_EQ(resultsOf(out_.str()), original);
    const std::string a = slurp(traceA), b = slurp(traceB);
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << "the traces differ (" << a.size() << " and " << b.size() << " bytes)";
  }

  fs::path dir_;
  std::optional<std::string> savedState_;
  std::ostringstream out_, err_;
};

TEST_F(ReplayTest, RecordedRacesReplayToTheSameTraceByteForByte) {
  // Drags all over the screen, fast and far, then back; taps on the panels' places too.
  std::string wild = "0.5 down 270 200\n0.6 up 270 200\n1.0 down 270 200\n";
  for (int i = 0; i < 60; ++i)
    wild += std::to_string(1.05 + i * 0.1) + " move " + std::to_string((i * 137) % 540) + " " +
            std::to_string(40 + (i * 53) % 500) + "\n";
  wild += "7.2 up 10 10\n7.5 down 500 900\n7.52 up 500 900\n8 down 270 300\n9 move 0 300\n30 up 0 300\n";
  const std::string wildFile = write("wild.txt", wild);
  // A finger held down and to the right for the whole race.
  const std::string held = write("held.txt", "0.5 down 270 200\n0.6 up 270 200\n1 down 270 200\n1.2 move 400 200\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"autopilot, seed 3", {"--autopilot", "--seed", "3", "--level", practice()}},
      {"autopilot, two races, seed 11", {"--autopilot", "--seed", "11", "--level", practice(), "--races", "2"}},
      {"autopilot on the default level", {"--autopilot", "--seed", "5", "--seconds", "25"}},
      {"wild drags", {"--input", wildFile, "--seed", "8", "--level", practice(), "--seconds", "30"}},
      {"a finger held to one side", {"--input", held, "--seed", "9", "--level", practice(), "--seconds", "30"}},
      {"odd frames and steps", {"--autopilot", "--seed", "4", "--level", practice(), "--frame-dt", "0.037",
                                "--fixed-dt", "0.013", "--seconds", "20"}},
      {"the tube ride, autopilot", {"--scene", "SliderScene", "--autopilot", "--seed", "2"}},
      // Taps land on the ride's buttons too (RACE takes it back to the race).
      {"the tube ride, wild drags", {"--scene", "SliderScene", "--input", wildFile, "--seed", "12", "--seconds", "30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recordAndReplay(c.args);
  }
}

TEST_F(ReplayTest, AReplayNeverTouchesThePreferencesItBeganWith) {
  const std::string rec = path("run.hrr");
  ASSERT_EQ(run({"--prefs", path("prefs.json"), "--record", rec, "--autopilot", "--seed", "2", "--level", practice(),
                 "--json"}),
            0)
      << err_.str();
  const std::string prefs = slurp(path("prefs.json"));
  const auto original = resultsOf(out_.str());
  ASSERT_EQ(original.at(0)["outcome"], "win");
  // Played twice: the money stays where the first race left it, and the second replay pays
  // the same as the first (it starts from the recorded total, not the stored one).
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(run({"--replay", rec, "--json"}), 0) << err_.str();
    EXPECT_EQ(resultsOf(out_.str()), original);
  }
  EXPECT_EQ(slurp(path("prefs.json")), prefs);
  // The race ended, so the state folder has it as the last replay, and as the level's best.
  EXPECT_TRUE(fs::exists(dir_ / "state" / "hillrush" / "replays" / "last"));
  EXPECT_TRUE(fs::exists(dir_ / "state" / "hillrush" / "replays" / "best-practice-run"));
  ASSERT_EQ(run({"--replay", (dir_ / "state" / "hillrush" / "replays" / "last").string(), "--json"}), 0) << err_.str();
  EXPECT_EQ(resultsOf(out_.str()), original);
}

TEST_F(ReplayTest, ChangedLevelsDamagedAndForeignFilesAreRefused) {
  const std::string level = write("level.json", slurp(practice()));
  const std::string rec = path("run.hrr");
  ASSERT_EQ(run({"--prefs", path("prefs.json"), "--record", rec, "--autopilot", "--seed", "2", "--level", level,
                 "--seconds", "3"}),
            0)
      << err_.str();
  const std::string good = slurp(rec);
  std::string error;
  auto data = ReplayFile::decode(good, error);
  ASSERT_TRUE(data) << error;
  auto withHeader = [&](const char* key, nlohmann::ordered_json value) {
    ReplayData d = *data;
    d.header[key] = value;
    return ReplayFile::encode(d);
  };
  std::string edited = good;
  edited[good.size() / 2] ^= 1;
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const std::string f = path("bad.hrr");
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 3),
       "hillrush: --replay " + f + ": damaged (its checksum does not match: cut short or edited)"},
      {"an edited frame", edited,
       "hillrush: --replay " + f + ": damaged (its checksum does not match: cut short or edited)"},
      {"a level file", slurp(practice()), "hillrush: --replay " + f + ": not a replay file"},
      {"another game's", withHeader("game", "other"),
       "hillrush: --replay " + f + ": damaged (its header is not a hillrush replay's)"},
      {"a version that plays differently", withHeader("play", kPlayRevision + 1),
       "hillrush: --replay " + f + ": recorded by version " + GameVersion() +
           ", whose races play differently from this version's (" + GameVersion() + ")"},
      {"a seed that is no number", withHeader("seed", "seven"),
       "hillrush: --replay " + f + ": damaged (its header's \"seed\" is not a whole number)"},
      {"a changed tube track", withHeader("tube", {{"file", DefaultTubeLevelPath()}, {"hash", "0123456789abcdef"}}),
       "hillrush: --replay " + f + ": the tube track " + DefaultTubeLevelPath() +
           " is not the one it was recorded on (changed since, or another file)"},
      {"a wrong level hash", withHeader("level", {{"file", level}, {"name", "x"}, {"hash", "0123456789abcdef"}, {"track", ""}}),
       "hillrush: --replay " + f + ": the level " + level +
           " is not the one it was recorded on (changed since, or another file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream(f, std::ios::binary | std::ios::trunc) << c.bytes;
    }
    EXPECT_EQ(run({"--replay", f, "--json"}), 2);
    EXPECT_EQ(err_.str(), c.error + "\n");
    EXPECT_EQ(out_.str(), "");
  }
  // The level edited after the race: refused, and --level cannot pass another one off as it.
  write("level.json", slurp(practice()) + "\n");
  EXPECT_EQ(run({"--replay", rec}), 2);
  EXPECT_NE(err_.str().find("is not the one it was recorded on"), std::string::npos) << err_.str();
  EXPECT_EQ(run({"--replay", rec, "--level", DefaultLevelPath()}), 2);
  // Put back as it was, from another place: --level finds it.
  const std::string moved = write("moved.json", slurp(practice()));
  EXPECT_EQ(run({"--replay", rec, "--level", moved}), 0) << err_.str();
  // Options that would make another race.
  for (const char* option : {"--seed", "--autopilot", "--fixed-dt"}) {
    std::vector<std::string> args = {"--replay", rec, option};
    if (std::string(option) != "--autopilot") args.push_back("1");
    EXPECT_EQ(run(args), 2) << option;
    EXPECT_EQ(err_.str().rfind(std::string("hillrush: ") + option + " cannot be used with --replay", 0), 0u)
        << err_.str();
  }
}

// A recording that the race no longer follows (here: the racer's path edited, as a build that
// plays differently would leave it) stops with the step where they part, not as a success.
TEST_F(ReplayTest, AReplayThatGoesDifferentlyStopsWhereItParts) {
  const std::string rec = path("run.hrr");
  ASSERT_EQ(run({"--prefs", path("prefs.json"), "--record", rec, "--autopilot", "--seed", "2", "--level", practice(),
                 "--seconds", "6"}),
            0)
      << err_.str();
  std::string error;
  auto data = ReplayFile::decode(slurp(rec), error);
  ASSERT_TRUE(data) << error;
  ASSERT_FALSE(data->races.empty());
  ReplayRace& race = data->races.back();
  ASSERT_GT(race.poses.size(), 100u);
  race.poses[100].pos.x += 0.001f;
  std::string msg;
  ASSERT_TRUE(WriteTextFileAtomically(rec, ReplayFile::encode(*data), msg)) << msg;
  EXPECT_EQ(run({"--replay", rec}), 2);
  EXPECT_EQ(err_.str(), "hillrush: --replay " + rec + ": the race went differently from physics step " +
                            std::to_string(race.firstStep + 100) +
                            " on (this build does not play it as the one that recorded it)\n");
}

// Racing the ghost of the very same race: it rides exactly where the racer is at every frame,
// and the race goes as it went without it (same trace), the ghost touching nothing.
TEST_F(ReplayTest, TheGhostOfTheSameRaceRidesOnTheRacerAndChangesNothing) {
  const std::string rec = path("run.hrr"), traceA = path("a.jsonl"), traceB = path("b.jsonl");
  const std::vector<std::string> race = {"--autopilot", "--seed", "6", "--level", practice(), "--seconds", "12"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), race.begin(), race.end());
    return more;
  };
  ASSERT_EQ(run(with({"--prefs", path("a.json"), "--record", rec, "--trace", traceA})), 0) << err_.str();
  int compared = 0;
  float worst = 0.f;
  RunWatch watch;
  watch.frameDone = [&](Engine& e) {
    GhostRacer* ghost = e.findObjectOfType<GhostRacer>();
    PlayerSystem* player = e.findObjectOfType<PlayerSystem>();
    if (!ghost || !player || !player->startMove) return;
    worst = std::max(worst, (ghost->transform()->position() - player->transform()->position()).magnitude());
    ++compared;
  };
  std::vector<std::string> all = {"hillrush", "--headless"};
  for (auto& a : with({"--prefs", path("b.json"), "--ghost", rec, "--trace", traceB})) all.push_back(a);
  out_.str("");
  err_.str("");
  ASSERT_EQ(Main(all, out_, err_, &watch), 0) << err_.str();
  EXPECT_GT(compared, 300);
  EXPECT_EQ(worst, 0.f);
  EXPECT_TRUE(slurp(traceA) == slurp(traceB)) << "the ghost changed the race";
  // A ghost from another level is refused before the run.
  EXPECT_EQ(run({"--ghost", rec, "--seconds", "1", "--prefs", path("c.json")}), 2);
  EXPECT_EQ(err_.str(), "hillrush: --ghost " + rec + ": recorded on another level than " + DefaultLevelPath() +
                            " (or on an older version of it)\n");
}

// A race in a real window (frames as long as the machine makes them), in a child process under
// its own X server: its recording, watched in the window and replayed headless, gives the same
// result object.
TEST(ReplayWindowChild, RecordARaceInAWindow) {
  const char* dir = std::getenv("HR_APP_REPLAY_CHILD");
  if (!dir) GTEST_SKIP() << "runs only as the child of ReplayWindow";
  const std::string d = dir;
  std::ostringstream out, err;
  int status = Main({"hillrush", "--seconds", "6", "--seed", "3", "--level", practice(), "--prefs", d + "/prefs.json",
                     "--autopilot", "--record", d + "/window.hrr", "--json"},
                    out, err);
  std::ofstream(d + "/result.json") << out.str();
  ASSERT_EQ(status, 0) << err.str();
  // Watched in the window as well, to its end.
  std::ostringstream watched, watchErr;
  status = Main({"hillrush", "--replay", d + "/window.hrr", "--seconds", "1000", "--json"}, watched, watchErr);
  std::ofstream(d + "/watched.json") << watched.str();
  EXPECT_EQ(status, 0) << watchErr.str();
}

TEST(ReplayWindow, AWindowRaceReplaysInTheWindowAndHeadlessToTheSameResult) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("hillrush-replay-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // As in the window run's own test: the GL stack's leaks are not the game's.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_STATE_HOME=" + dir.string() +
                          " HR_APP_REPLAY_CHILD=" + dir.string() + " xvfb-run -a -s '-screen 0 1280x1024x24' /proc/" +
                          std::to_string(::getpid()) + "/exe --gtest_filter=ReplayWindowChild.* > " +
                          (dir / "log").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir / "log");
  // The replay's own log goes beside the recording, not to the user's state folder.
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::optional<std::string> savedState = state ? std::optional<std::string>(state) : std::nullopt;
  ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
  const auto original = resultsOf(slurp(dir / "result.json"));
  ASSERT_EQ(original.size(), 1u);
  EXPECT_EQ(original[0]["scene"], "MainScene");
  std::ostringstream out, err;
  ASSERT_EQ(Main({"hillrush", "--headless", "--replay", (dir / "window.hrr").string(), "--json"}, out, err), 0)
      << err.str();
  EXPECT_EQ(resultsOf(out.str()), original);
  EXPECT_EQ(resultsOf(slurp(dir / "watched.json")), original);
  if (savedState)
    ::setenv("XDG_STATE_HOME", savedState->c_str(), 1);
  else
    ::unsetenv("XDG_STATE_HOME");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hr::app
