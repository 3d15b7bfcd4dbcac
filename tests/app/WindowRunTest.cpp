#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Runner.h"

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

// The game in a real window: it races, takes the screenshot asked for and prints the result.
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
  EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;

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

}  // namespace
}  // namespace hr::app
