/*
 * Runs the track tool's binary as a child process and judges it from outside, by exit status,
 * captured output and the files it leaves. Each test gets an empty temporary folder; run() starts
 * the tool, waits for it and hands back a Result, and slurp() reads files whole. The tests cover
 * bad arguments, making and inspecting a starter track, listing problems, applying tools in place
 * and packing levels. Several go step by step on one file, so later checks depend on what earlier
 * runs wrote.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"

// POSIX leaves this declaration to the program; run() passes it on so the tool inherits the test
// process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Result {
  // Stays -1 when the tool could not be started or was ended by a signal, so it can't pass for an
  // exit code of 0 or 2.
  int status = -1;
  std::string out, err;
};

// Reads bytes unchanged, which the PNG check needs; a file that can't be opened gives an empty
// string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The authoring command run as a track maker runs it.
class TrackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; since ids come round again,
    // an old folder of that name is removed first.
    dir = fs::temp_directory_path() / ("hr-track-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  Result run(std::vector<std::string> args) {
    args.insert(args.begin(), HR_TRACK_BINARY);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not change from here until the
    // spawn; that is why the binary's name is inserted first.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir / "out.txt", err = dir / "err.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptors 1 and 2 go to files rather than pipes, so the tool can't stall on a full pipe
    // while the test waits. O_TRUNC starts each run with empty files.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    Result r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int st = 0;
      ::waitpid(pid, &st, 0);
      r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    // Read only after waitpid, when the tool has finished writing.
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(TrackTool, BadArgumentsAndFilesAreOneLineAndExitTwo) {
  const std::string missing = path("missing.json");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "hillrush-track: name a subcommand: new, validate, info, render, apply, waypoints"},
      {{"frobnicate"}, "hillrush-track: no subcommand \"frobnicate\"; the subcommands: new, validate, info, render"},
      {{"info"}, "hillrush-track: file is required"},
      {{"info", missing}, "hillrush-track: " + missing + ": cannot be read (No such file or directory)"},
      {{"render", DefaultLevelPath()}, "hillrush-track: --output is required"},
      {{"apply", "Fun9", DefaultLevelPath()}, "hillrush-track: no tool \"Fun9\"; the tools: Fun0, Fun1, Fun2, Rename, "
                                              "ShowOrHide, SpawnPoint, MakePointDownOnFloor, MakeAccFownFloor, CreateText"},
      {{"apply", "MakeAccFownFloor", DefaultLevelPath()},
       "hillrush-track: MakeAccFownFloor works on a pad: name one with --on props[N]"},
  };
  for (const auto& c : cases) {
    Result r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.err;
    // Only the start of the message is compared, so an expected text may stop early, as the list
    // of subcommands ending at "render" does. The newline count below still holds the whole
    // message to one line.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(TrackTool, NewValidateInfoAndRenderAStarterTrack) {
  const std::string level = path("mine.json");
  Result r = run({"new", level, "--name", "My Run"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The refusal must also leave the first file whole: the info step below still expects the name
  // "My Run" from it.
  EXPECT_EQ(run({"new", level}).status, 2) << "an existing file is not replaced";
  r = run({"validate", level});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, level + ": ok\n");

  r = run({"info", level, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["name"], "My Run");
  EXPECT_GT(j["length"].get<double>(), 700);
  EXPECT_GT(j["heightDrop"].get<double>(), 80);
  EXPECT_EQ(j["props"]["coins"], 3);
  EXPECT_GT(j["waypoints"].get<int>(), 150);

  const std::string png = path("map.png");
  r = run({"render", level, "-o", png, "--width", "640", "--height", "420"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A PNG file begins with a non-ASCII byte followed by the letters "PNG", hence the offset of 1.
  EXPECT_EQ(slurp(png).substr(1, 3), "PNG");
}

TEST_F(TrackTool, ValidateListsEveryProblem) {
  const std::string level = path("bad.json");
  // The unnamed stream closes at the end of this statement, so the level is fully on disk before
  // the tool reads it.
  std::ofstream(level) << R"({"controlPoints": [[0, 100, 0], [0, 60, 400]], "props": [
    {"type": "snowMount", "at": 50, "length": 20, "offset": 6},
    {"type": "stone", "at": 390, "offset": 0}]})";
  Result r = run({"validate", level});
  EXPECT_EQ(r.status, 2);
  // One line for each of the two bad props: validation goes on after the first problem.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  EXPECT_NE(r.out.find("props[0] (snowMount at 50) sticks out"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("props[1] (stone at 390) lies past the finish line"), std::string::npos) << r.out;
}

TEST_F(TrackTool, ApplyRunsToolsInTurnAndSavesOnlyALevelThatLoads) {
  const std::string level = path("turn.json");
  ASSERT_EQ(run({"new", level}).status, 0);
  // Loaded before the tool runs, because apply writes its result back to the same file.
  const LevelData before = *LoadLevelFile(level).level;
  Result r = run({"apply", "Fun1,Rename", level});
  ASSERT_EQ(r.status, 0) << r.err;
  const LevelData after = *LoadLevelFile(level).level;
  ASSERT_EQ(after.controlPoints.size(), before.controlPoints.size());
  // Fun1 turns the order of the points round, so the old last point comes first.
  EXPECT_EQ(after.controlPoints.front(), before.controlPoints.back()) << "the track runs the other way";

  // Taken after the first apply, so the comparison below shows that the refused Fun2 changed no
  // byte of the file.
  const std::string text = slurp(level);
  r = run({"apply", "Fun2", level});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not saved: the level would not load: controlPoints needs at least 2 points"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(slurp(level), text) << "the file is left as it was";

  r = run({"waypoints", level});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = nlohmann::json::parse(r.out);
  // 171 in all, counted on the turned track, since the refused Fun2 was not saved.
  EXPECT_EQ(j["waypoints"].size(), 1u + 10u * 17u);
  EXPECT_EQ(j["waypoints"][0]["name"], "WayPoint_1");
}

// pack: the shipped levels make a pack the game's own reader takes; a level that does not
// validate makes none.
TEST_F(TrackTool, PackMakesAnArchiveAndItsManifest) {
  const std::string out = path("data.tar");
  Result r = run({"pack", fs::path(DefaultLevelPath()).parent_path().string(), "-o", out, "--name", "shipped"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(out));
  // The manifest's name swaps the archive's extension: data.tar gives data.manifest.json.
  EXPECT_TRUE(fs::exists(path("data.manifest.json")));
  std::ifstream m(path("data.manifest.json"));
  const auto j = nlohmann::json::parse(m);
  EXPECT_EQ(j["name"], "shipped");
  EXPECT_GE(j["entries"].size(), 2u);
  fs::create_directories(dir / "bad");
  // Valid JSON but without control points, so it is the level check that fails, not the parser.
  std::ofstream(dir / "bad" / "a.json") << R"({"name": "x"})";
  r = run({"pack", (dir / "bad").string(), "-o", path("bad.tar")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("a.json"), std::string::npos) << r.err;
  // A refused pack must leave no archive behind, not even a partial one.
  EXPECT_FALSE(fs::exists(path("bad.tar")));
}

}  // namespace
