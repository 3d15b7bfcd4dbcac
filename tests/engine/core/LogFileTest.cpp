/*
 * Checks the log file against a real file system, and the capture of standard error against real
 * writes. Each test that writes files works in a scratch folder of its own, reads the result back
 * as text, often while the log is still open, and removes the folder at the end. The default path
 * test changes environment variables for the whole process, so it saves them first and sets them
 * again afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/LogFile.h"
#include "engine/core/StderrCapture.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {

// The process id and test name keep parallel runs and other tests apart, and leftovers under the
// same name are cleared first. Call it only inside a running test: elsewhere there is no current
// test info to read.
fs::path scratch() {
  fs::path d = fs::temp_directory_path() / ("hr-log-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A file that can't be opened reads as empty text, so a check that something is absent needs
// another beside it that finds something.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, ReplacesTheOldFileAndKeepsEachRunApart) {
  fs::path dir = scratch();
  fs::path path = dir / "state" / "hillrush" / "hillrush.log";
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "last run's lines\n";

  std::string error;
  LogFile first;
  ASSERT_TRUE(first.open(path.string(), error)) << error;
  first.write({LogLevel::Error, "Jump"});
  // The log is still open here, so a line must reach the file as it is written, not at close.
  EXPECT_EQ(slurp(path).find("last run"), std::string::npos);
  EXPECT_NE(slurp(path).find("error: Jump"), std::string::npos);

  // A second run started meanwhile takes the name; the first never writes into its file.
  LogFile second;
  ASSERT_TRUE(second.open(path.string(), error)) << error;
  first.write({LogLevel::Info, "from the first"});
  second.write({LogLevel::Warning, "from the second"});
  std::string text = slurp(path);
  EXPECT_EQ(text.find("from the first"), std::string::npos);
  EXPECT_NE(text.find("warning: from the second"), std::string::npos);
  first.close();
  second.close();
  int files = 0;
  for (auto& e : fs::directory_iterator(path.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
  fs::remove_all(dir);
}

TEST(LogFile, StopsAtItsCapWithALastLineSayingSo) {
  fs::path dir = scratch();
  std::string error;
  LogFile log(200);
  ASSERT_TRUE(log.open((dir / "a.log").string(), error)) << error;
  // The texts alone come to 340 bytes, well past the cap of 200. The limit of 400 below leaves
  // room for the closing line.
  for (int i = 0; i < 50; ++i) log.write({LogLevel::Info, "line " + std::to_string(i)});
  std::string text = slurp(dir / "a.log");
  EXPECT_NE(text.find("line 0"), std::string::npos);
  EXPECT_EQ(text.find("line 49"), std::string::npos);
  EXPECT_NE(text.find("size cap"), std::string::npos);
  EXPECT_LT(text.size(), 400u);
  fs::remove_all(dir);
}

TEST(LogFile, APathItCannotUseIsAnErrorNamingIt) {
  fs::path dir = scratch();
  std::ofstream(dir / "plain") << "x";
  std::string error;
  LogFile log;
  // A regular file stands where the path needs a folder, so the folder can't be made.
  EXPECT_FALSE(log.open((dir / "plain" / "hillrush.log").string(), error));
  EXPECT_NE(error.find("plain"), std::string::npos) << error;
  EXPECT_FALSE(log.open(dir.string(), error));
  EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
  EXPECT_FALSE(log.isOpen());
  fs::remove_all(dir);
}

TEST(LogFile, DefaultPathIsTheUsersStateFolder) {
  // Copied into strings because setenv may invalidate the pointers getenv returned.
  std::string savedState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_STATE_HOME", "/tmp/st", 1);
  EXPECT_EQ(LogFile::defaultPath(), "/tmp/st/hillrush/hillrush.log");
  ::setenv("XDG_STATE_HOME", "", 1);
  ::setenv("HOME", "/home/ann", 1);
  // Here the path is built from HOME, with .local/state added.
  EXPECT_EQ(LogFile::defaultPath(), "/home/ann/.local/state/hillrush/hillrush.log");
  ::setenv("XDG_STATE_HOME", savedState.c_str(), 1);
  ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(StderrCapture, HoldsBackWhatIsPrintedAndGivesItBack) {
  StderrCapture outer;
  {
    StderrCapture inner;
    std::fprintf(stderr, "AL lib: (EE) no device\n");
    const char raw[] = "ALSA lib: cannot find card\n";
    // This write bypasses stdio, so the capture must work on the descriptor itself and keep both
    // texts in order. The size leaves out the terminating null.
    ASSERT_EQ(::write(STDERR_FILENO, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
    EXPECT_EQ(inner.take(), "AL lib: (EE) no device\nALSA lib: cannot find card\n");
  }
  // The inner capture has ended with its scope, so this must land in the outer one, which saw none
  // of the earlier text.
  std::fprintf(stderr, "after\n");
  EXPECT_EQ(outer.take(), "after\n") << "the inner capture put back the stream it found";
}

}  // namespace
