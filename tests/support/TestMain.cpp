#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Every test process gets user folders of its own, so a test never reads the developer's
// preferences, logs or kept track packs, nor leaves files in them. A test that needs a
// particular folder still sets the variable itself; the games tests start inherit these.
class PrivateUserDirs {
 public:
  PrivateUserDirs() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hillrush-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    for (const char* var : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
      ::setenv(var, (root_ / var).c_str(), 1);
  }
  ~PrivateUserDirs() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A suite named *Child runs only in the process its parent test starts for it (under its
  // own X server), which names it with --gtest_filter; everywhere else, CTest's list
  // included, it is left out rather than shown as skipped.
  if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, "-*Child.*");
  PrivateUserDirs dirs;
  return RUN_ALL_TESTS();
}
