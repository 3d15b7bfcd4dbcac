/*
 * Checks that an atomic text write either replaces the whole target or leaves it untouched. One
 * test makes the write fail partway by lowering the process's file-size limit; the other writes
 * through a symbolic link. Both work in the fixture's own directory and count its entries
 * afterwards, so a leftover temporary would show.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/TextFile.h"

namespace fs = std::filesystem;

namespace {

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once out of each other's directory.
    dir = fs::temp_directory_path() / ("hr-atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  size_t entries() { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())); }
  fs::path dir;
  std::string error;
};

// A disk that fills up halfway through (here a file-size limit): the old file is whole and
// no temporary is left behind.
TEST_F(AtomicWrite, AWriteThatFailsHalfwayLeavesTheOldFile) {
  const fs::path file = dir / "level.json";
  ASSERT_TRUE(hr::WriteTextFileAtomically(file.string(), "old text\n", error)) << error;

  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process; ignored, the oversized write fails with EFBIG, which
  // gives the "File too large" text expected below.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit drops; with the hard limit kept, the saved value can be set again.
  rlimit small = saved;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  const bool ok = hr::WriteTextFileAtomically(file.string(), std::string(100000, 'x'), error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(error, file.string() + ": cannot be written (File too large)");
  EXPECT_EQ(read(file), "old text\n");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicWrite, ALinkIsFollowedAndTheFileKeepsItsPermissions) {
  const fs::path real = dir / "real.json", link = dir / "link.json";
  ASSERT_TRUE(hr::WriteTextFileAtomically(real.string(), "one", error)) << error;
  ::chmod(real.c_str(), 0600);
  // The relative target resolves from the link's own directory.
  fs::create_symlink("real.json", link);
  ASSERT_TRUE(hr::WriteTextFileAtomically(link.string(), "two", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(real), "two");
  struct stat st {};
  ::stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), 2u);
}

}  // namespace
