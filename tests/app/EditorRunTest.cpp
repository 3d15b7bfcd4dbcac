#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "content/level/LevelFile.h"

namespace hr::app {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The editor in its window, under its own X server (see below), driven by an input script.
TEST(EditorRunChild, EditByScript) {
  const char* dir = std::getenv("HR_APP_EDITOR_CHILD");
  if (!dir) GTEST_SKIP() << "runs only as the child of EditorRun";
  const std::string d = dir;
  std::ostringstream out, err;
  const int status = Main({"hillrush", "--edit", d + "/track.json", "--input", d + "/script.txt", "--seconds", "60",
                           "--screenshot", "3:" + d + "/editor.png"},
                          out, err);
  EXPECT_EQ(status, 0) << err.str();
}

// A track maker's edit, scripted without pixel positions: select the third control point
// and move it five units right, turn every point (a tool), undo that, save, quit. The file
// then differs from the one it came from in that point's line alone, and nothing was left
// unsaved to keep.
TEST(EditorRun, AScriptedEditChangesJustTheMovedPointInTheFile) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("hillrush-editor-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(DefaultLevelPath(), dir / "track.json", fs::copy_options::overwrite_existing);
  std::ofstream(dir / "script.txt") << "# WP_3, five to the right, Fun0, undo, save\n"
                                       "0.5 key ]\n0.6 key ]\n0.7 key ]\n"
                                       "0.9 key right\n1.0 key right\n1.1 key right\n1.2 key right\n1.3 key right\n"
                                       "1.5 key f1\n"
                                       "1.7 keydown ctrl\n1.8 key z\n1.9 keyup ctrl\n"
                                       "2.1 keydown ctrl\n2.2 key s\n2.3 keyup ctrl\n"
                                       "# after the picture, quit: the run ends on the editor's own word\n"
                                       "3.2 keydown ctrl\n3.3 key q\n3.4 keyup ctrl\n";
  // As for the game's window test: the GL driver stack leaves allocations no suppression can
  // name; the editor's own memory is checked by its headless tests.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null XDG_STATE_HOME=" + (dir / "state").string() +
                          " HR_APP_EDITOR_CHILD=" + dir.string() + " xvfb-run -a -s '-screen 0 1280x1024x24' /proc/" +
                          std::to_string(::getpid()) + "/exe --gtest_filter=EditorRunChild.* > " +
                          (dir / "log").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string log = slurp(dir / "log");
  EXPECT_EQ(status, 0) << log;
  EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;

  std::istringstream before(slurp(DefaultLevelPath())), after(slurp(dir / "track.json"));
  std::vector<std::string> changed;
  for (std::string a, b; std::getline(before, a) && std::getline(after, b);)
    if (a != b) changed.push_back(a + " -> " + b);
  EXPECT_EQ(changed, (std::vector<std::string>{"    [20, 406.8, 120], ->     [25, 406.8, 120],"}));
  EXPECT_EQ(slurp(dir / "editor.png").substr(1, 3), "PNG");
  EXPECT_FALSE(fs::exists(dir / "track.json.unsaved.json"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hr::app
