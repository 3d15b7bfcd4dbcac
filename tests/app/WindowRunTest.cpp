#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"
#include "engine/core/Engine.h"

namespace hr::app {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The windowed run itself, in a child process under its own X server (see below).
TEST(WindowRunChild, RaceInAWindow) {
  const char* dir = std::getenv("HR_APP_WINDOW_CHILD");
  if (!dir) GTEST_SKIP() << "runs only as the child of WindowRun";
  std::string d = dir;
  std::ostringstream out, err;
  int status = Main({"hillrush", "--seconds", "0.5", "--seed", "5", "--prefs", d + "/prefs.json", "--autopilot",
                     "--screenshot", "0.2:" + d + "/shot.png", "--json"},
                    out, err);
  std::ofstream(d + "/result.json") << out.str();
  EXPECT_EQ(status, 0) << err.str();
}

// A window stopped by a signal (here SIGHUP, its terminal gone) ends as a closed one does,
// with its result and the signal's status; before a screenshot's time it also says the
// picture asked for was never taken.
TEST(WindowRunChild, ClosedBeforeAScreenshot) {
  const char* dir = std::getenv("HR_APP_WINDOW_CHILD");
  if (!dir) GTEST_SKIP() << "runs only as the child of WindowRun";
  const std::string d = dir, late = d + "/late.png";
  bool sent = false;
  RunWatch watch;
  watch.frameDone = [&](Engine& engine) {
    if (!sent && engine.time().time > 0.2) {
      sent = true;
      std::raise(SIGHUP);
    }
  };
  std::ostringstream out, err;
  int status = Main({"hillrush", "--scene", "Empty", "--seconds", "5", "--prefs", d + "/prefs.json", "--screenshot",
                     "4:" + late, "--json"},
                    out, err, &watch);
  EXPECT_TRUE(sent);
  EXPECT_EQ(status, 128 + SIGHUP) << err.str();
  EXPECT_NE(err.str().find("hillrush: --screenshot " + late + ": not taken, the window closed"), std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists(late));
  EXPECT_NE(out.str().find("\"scene\":\"Empty\""), std::string::npos) << out.str();  // the result still comes
}

// The game in a real window: it races, takes the screenshot asked for and prints the result;
// closed early, it says which screenshot it missed.
TEST(WindowRun, ScreenshotAndResultFromTheWindow) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = fs::temp_directory_path() / ("hillrush-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The GL driver stack leaves allocations from a library it has already unloaded, which no
  // suppression can name; this test is about the window's behaviour, and the headless runs
  // check the runner's own memory.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null HR_APP_WINDOW_CHILD=" + dir.string() +
                    " xvfb-run -a -s '-screen 0 1280x1024x24' /proc/" + std::to_string(::getpid()) +
                    "/exe --gtest_filter=WindowRunChild.* > " + (dir / "log").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  std::string log = slurp(dir / "log");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("[  PASSED  ] 2 tests"), std::string::npos) << log;

  std::string png = slurp(dir / "shot.png");
  ASSERT_GT(png.size(), 8u) << log;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto r = nlohmann::json::parse(slurp(dir / "result.json"), nullptr, false);
  ASSERT_TRUE(r.is_object()) << log;
  EXPECT_EQ(r["seed"], 5);
  EXPECT_GT(r["frames"].get<long>(), 0);
  EXPECT_GE(r["game_seconds"].get<double>(), 0.5 - 1e-6);
  fs::remove_all(dir);
}

// With no display SDL would fall back to its offscreen driver; the game must say so and stop
// rather than play where nobody sees it.
TEST(WindowRun, WithoutADisplayItSaysSoAndPlaysNothing) {
  if (fs::exists("/dev/dri")) GTEST_SKIP() << "a console here could show the game through KMS";
  fs::path dir = fs::temp_directory_path() / ("hillrush-nodisplay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_STATE_HOME"}) {
    const char* v = std::getenv(name);
    saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    ::unsetenv(name);
  }
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
  std::ostringstream out, err;
  int status = Main({"hillrush", "--scene", "Empty", "--seconds", "0.2", "--prefs", (dir / "prefs.json").string()},
                    out, err);
  for (auto& [name, v] : saved)
    if (v)
      ::setenv(name.c_str(), v->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  EXPECT_EQ(status, 2) << err.str();
  EXPECT_EQ(err.str().rfind("hillrush: cannot open a window (no display", 0), 0u) << err.str();
  EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hr::app
