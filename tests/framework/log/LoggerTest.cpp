/*
 * Checks the file logger: its buffer, its entry format, the stack traces, its subscribers, the
 * sink that feeds it from the engine log, and its limits on file size and number of files. The
 * logger is static, so the fixture points it at a folder of its own for each test and points it
 * back afterwards. Entries collect in a buffer of four, which goes to disk when it fills up or on
 * Flush. Tests therefore read subscribers' copies for content and the file for what was really
 * written.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "framework/log/EngineLogSink.h"
#include "framework/log/Logger.h"

namespace fs = std::filesystem;
using Korvane::Game::FormatError;
using Korvane::Game::Logger;

// Named frames for the stack checks (the tests' own bodies have no exported names).
[[gnu::noinline]] void LoggerTestLogsHere(bool throughEngineLog) {
  // Both ways of logging start from this function, so either trace should name it first.
  if (throughEngineLog) hr::Debug::LogWarning("from the engine log");
  else Logger::LogWarning("with stack");
}

namespace {

// "yyyy-MM-dd HH:mm:ss.fff [TYPE] MESSAGE STACK"
bool entryShaped(const std::string& e) {
  // A 'd' stands for any digit and the other characters must match as they are.
  const std::string shape = "dddd-dd-dd dd:dd:dd.ddd [";
  // The trailing space is the one between message and stack. It is there even when the stack is
  // empty.
  if (e.size() < shape.size() + 4 || e.back() != ' ') return false;
  for (size_t i = 0; i < shape.size(); ++i)
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(e[i])) : e[i] != shape[i]) return false;
  for (const char* type : {"INFO] ", "WARN] ", "ERR] "})
    if (e.compare(shape.size(), std::strlen(type), type) == 0) return true;
  return false;
}

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test processes that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("hillrush-logger-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Logger::BeginRun(dir.string());
    // With stacks off an entry ends in its message and one space, which the tests match exactly.
    Logger::enableStackTrace = false;
    // Subscribers are called on the thread that logs.
    sub = Logger::onLog.Subscribe([this](const Logger::Data& d) {
      // The test with several threads calls this from all of them at once, and a vector cannot
      // take that without a lock.
      std::lock_guard lock(seenLock);
      seen.push_back(d);
    });
  }
  void TearDown() override {
    // The callback captures the fixture, so it has to go before the fixture does. The logger is
    // then moved to its default folder before this one is deleted.
    Logger::onLog.Unsubscribe(sub);
    Logger::enableStackTrace = true;
    Logger::BeginRun(Logger::DefaultFolder());
    fs::remove_all(dir);
  }
  // Gives an empty string when the file does not exist, so "nothing written yet" needs no special
  // case.
  std::string file() const {
    std::ifstream in(Logger::FilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The file's entries: each is its line followed by an empty one.
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    std::string text = file();
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\n\n", at);
      EXPECT_NE(end, std::string::npos) << "an entry without its empty line: " << text.substr(at);
      // Going on would set the next position to npos + 2, which wraps round to 1, and the loop
      // would start over.
      if (end == std::string::npos) break;
      out.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  fs::path dir;
  int sub = 0;
  std::mutex seenLock;
  std::vector<Logger::Data> seen;
};

TEST_F(LoggerTest, ThreeEntriesWaitForFlush) {
  Logger::Log("one");
  Logger::LogWarning("two");
  Logger::LogError("three");
  // currIdx counts the entries waiting in the buffer.
  EXPECT_EQ(Logger::currIdx, 3);
  EXPECT_EQ(file(), "");
  Logger::Flush();
  EXPECT_EQ(Logger::currIdx, 0);
  auto e = entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e[0].ends_with(" [INFO] one "));
  EXPECT_TRUE(e[1].ends_with(" [WARN] two "));
  EXPECT_TRUE(e[2].ends_with(" [ERR] three "));
  // Flushed entries are not written twice.
  Logger::Flush();
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(LoggerTest, EveryFourthEntryWritesTheBufferInOrder) {
  for (int i = 0; i < 6; ++i) Logger::Log("entry " + std::to_string(i));
  // The fourth entry writes the buffer and sets the index back to 0, and entries 4 and 5 are left
  // waiting.
  EXPECT_EQ(Logger::currIdx, 2);
  auto e = entries();
  ASSERT_EQ(e.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(entryShaped(e[static_cast<size_t>(i)])) << e[static_cast<size_t>(i)];
    EXPECT_TRUE(e[static_cast<size_t>(i)].ends_with("] entry " + std::to_string(i) + " "));
  }
  const std::string name = fs::path(Logger::FilePath()).filename().string();
  // Eight digits, a dash, six digits and ".log" make 8 + 1 + 6 + 4 = 19 characters.
  EXPECT_TRUE(name.size() == 19 && name[8] == '-' && name.ends_with(".log")) << name;
  EXPECT_EQ(fs::path(Logger::FilePath()).parent_path(), dir);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[5].message, "entry 5");
  // The buffer fills from the start again after a write, so entry 4 is in slot 0 and entry 5 in
  // slot 1.
  EXPECT_EQ(seen[5].ToString(), Logger::data[1].ToString());
}

TEST_F(LoggerTest, FormatsOnlyWhenGivenValues) {
  struct Case {
    std::string got, want;
  };
  Logger::Log("{0} and {1}");
  Logger::Log("{0}", 7);
  // {0,4} pads "a" on the left to four characters and {0,-3} pads it on the right to three.
  // Doubled braces come out as single ones.
  Logger::Log("{1}-{0} {{kept}} {0,4}|{0,-3}|", "a", 2.5);
  Logger::Log("{0:F2} {1:D3} {1:X} {2}", 1.5, 10, true);
  const Case cases[] = {{seen[0].message, "{0} and {1}"},
                        {seen[1].message, "7"},
                        {seen[2].message, "2.5-a {kept}    a|a  |"},
                        {seen[3].message, "1.50 010 A true"}};
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);

  // A format that does not fit its values fails to the caller and makes no entry.
  const int before = Logger::currIdx;
  // In turn: an open brace, an index with no value, a stray closing brace, a name in place of an
  // index, an unknown format letter, and a missing width.
  for (const char* bad : {"{0", "{1}", "x}", "{a}", "{0:Q}", "{0,}"}) {
    EXPECT_THROW(Logger::Log(bad, 1), FormatError) << bad;
  }
  // D takes whole numbers only.
  EXPECT_THROW(Logger::Log("{0:D2}", 1.5), FormatError);
  EXPECT_EQ(Logger::currIdx, before);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(LoggerTest, CloseLogStopsEverything) {
  Logger::Log("before");
  Logger::CloseLog();
  Logger::LogError("after {0}", 1);
  Logger::LogError("{broken", 1);  // not even formatted
  // Still the one entry from before the close.
  EXPECT_EQ(Logger::currIdx, 1);
  EXPECT_EQ(seen.size(), 1u);
  // What was buffered before stays unwritten unless flushed.
  EXPECT_EQ(file(), "");
}

TEST_F(LoggerTest, UnsubscribedCallbacksAreNotCalled) {
  int other = 0;
  int id = Logger::onLog.Subscribe([&](const Logger::Data&) { ++other; });
  Logger::Log("a");
  Logger::onLog.Unsubscribe(id);
  Logger::Log("b");
  EXPECT_EQ(other, 1);
  EXPECT_EQ(seen.size(), 2u);
}

// The stack of an entry starts below the logger, at the code that logged.
TEST_F(LoggerTest, StackTraceKeepsTheCallersFrames) {
  Logger::enableStackTrace = true;
  LoggerTestLogsHere(false);
  const std::string trace = seen.at(0).stackTrace;
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace[0], '\t');
  EXPECT_EQ(trace.find(' '), std::string::npos) << "spaces become two tabs";
  // The logger's own frames are cut off, so the trace begins with the caller.
  EXPECT_EQ(trace.find("Korvane::Game::Logger::"), std::string::npos) << trace;
  EXPECT_TRUE(trace.starts_with("\tLoggerTestLogsHere(bool)+")) << trace;
  EXPECT_EQ(seen[0].ToString(), seen[0].time + " [WARN] with stack " + trace);
}

TEST_F(LoggerTest, EngineLogEntriesComeInAboveTheirLevel) {
  Logger::enableStackTrace = true;
  hr::LogCapture quiet;
  {
    // The sink forwards entries only while it exists, so the error logged after this block must
    // not arrive.
    Korvane::Game::EngineLogSink sink(hr::LogLevel::Warning);
    hr::Debug::Log("below the level");
    // Engine log text is passed on as a finished message, so its braces stay as they are.
    hr::Debug::LogWarning("a {0} brace");
    LoggerTestLogsHere(true);
    hr::Debug::LogError("an error");
  }
  hr::Debug::LogError("after the sink");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].type, "WARN");
  EXPECT_EQ(seen[0].message, "a {0} brace");
  EXPECT_EQ(seen[1].type, "WARN");
  EXPECT_TRUE(seen[1].stackTrace.starts_with("\tLoggerTestLogsHere(bool)+")) << seen[1].stackTrace;
  EXPECT_EQ(seen[2].type, "ERR");
}

// Threads logging through the engine log at once leave every entry whole.
TEST_F(LoggerTest, EntriesFromSeveralThreadsStayWhole) {
  hr::LogCapture quiet;
  Korvane::Game::EngineLogSink sink;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Four threads of 50 entries make the 200 expected below. The number t is captured by value
      // because the loop goes on changing it.
      for (int i = 0; i < 50; ++i) hr::Debug::Log("thread " + std::to_string(t) + " entry " + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  Logger::Flush();
  auto e = entries();
  ASSERT_EQ(e.size(), 200u);
  for (auto& line : e) EXPECT_TRUE(entryShaped(line)) << line;
}

TEST_F(LoggerTest, AFailedWriteIsReportedOnce) {
  fs::path blocked = dir / "not-a-folder";
  // A regular file stands where the folder should be, so no log file can be created under it.
  std::ofstream(blocked) << "x";
  Logger::BeginRun(blocked.string());
  hr::LogCapture log;
  // Nine entries try to write after the fourth and the eighth, and Flush tries with the last one.
  // Three failures give one warning.
  for (int i = 0; i < 9; ++i) Logger::Log("lost");
  Logger::Flush();
  // The buffer is emptied even though the write failed, so it cannot grow.
  EXPECT_EQ(Logger::currIdx, 0);
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(hr::LogLevel::Warning, "cannot be written"));
}

TEST_F(LoggerTest, OldLogsArePrunedToTheNewest) {
  // The first name has no suffix and the others run from -2 to -60, as for runs that began in the
  // same second.
  for (int i = 1; i <= 60; ++i) std::ofstream(dir / ("20000101-000000" + (i > 1 ? "-" + std::to_string(i) : "") + ".log"));
  std::ofstream(dir / "notes.txt");
  // These files were made after BeginRun, so it is this first entry that triggers the pruning.
  Logger::Log("new run");
  std::set<std::string> names;
  for (auto& f : fs::directory_iterator(dir)) names.insert(f.path().filename().string());
  // The extra one is notes.txt, which is not a log and is neither counted nor deleted.
  EXPECT_EQ(names.size(), static_cast<size_t>(Logger::KEEP_FILES) + 1);
  EXPECT_TRUE(names.count("notes.txt"));
  EXPECT_TRUE(names.count(fs::path(Logger::FilePath()).filename().string()));
  EXPECT_TRUE(names.count("20000101-000000-60.log"));
  EXPECT_FALSE(names.count("20000101-000000-11.log"));
}

TEST_F(LoggerTest, AFileStopsAtItsCap) {
  // A third of the cap each, but time and type come on top, so a third entry would go over it.
  const std::string big(Logger::MAX_FILE_BYTES / 3, 'x');
  for (int i = 0; i < 8; ++i) Logger::Log(big);
  Logger::Flush();
  const std::string text = file();
  // The closing line is written past the cap, and the 200 bytes leave room for it.
  EXPECT_LE(text.size(), static_cast<size_t>(Logger::MAX_FILE_BYTES) + 200);
  EXPECT_NE(text.find("the log stops here, at its size cap"), std::string::npos);
  EXPECT_EQ(entries().size(), 3u);  // two whole entries and the last line
}

// Runs started in the same second each get a file of their own.
TEST_F(LoggerTest, RunsStartedTogetherEachLeaveAWholeFile) {
  constexpr int kRuns = 24;
  std::vector<pid_t> kids;
  for (int r = 0; r < kRuns; ++r) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child starts its own run in the shared folder, and the children must settle on
      // different file names without talking to each other.
      Logger::BeginRun(dir.string());
      for (int i = 0; i < 9; ++i) Logger::Log("run {0} entry {1}", r, i);
      // The ninth entry is still in the buffer, and _exit runs no destructors or test teardown
      // that might write it. For the same reason the child does not delete the folder the others
      // are using.
      Logger::Flush();
      ::_exit(0);
    }
    kids.push_back(pid);
  }
  for (pid_t k : kids) {
    int status = 0;
    ::waitpid(k, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<int> runs;
  int files = 0;
  for (auto& f : fs::directory_iterator(dir)) {
    ++files;
    std::ifstream in(f.path());
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    const size_t at = text.find("] run ");
    ASSERT_NE(at, std::string::npos) << f.path();
    // Takes the digits between "] run ", which is six characters long, and the next space: "] run
    // 12 entry 0" gives "12".
    const std::string run = text.substr(at + 6, text.find(' ', at + 6) - at - 6);
    for (int i = 0; i < 9; ++i)
      EXPECT_NE(text.find("] run " + run + " entry " + std::to_string(i) + " \n\n"), std::string::npos) << f.path();
    size_t count = 0;
    // Nine in total, together with the nine lines found above, leaves no room for a line from
    // another run.
    for (size_t at = text.find("] run "); at != std::string::npos; at = text.find("] run ", at + 1)) ++count;
    EXPECT_EQ(count, 9u) << "another run's lines in " << f.path();
    runs.insert(std::stoi(run));
  }
  // The parent logged nothing, so it adds no file. As many distinct runs as files means one file
  // for each run.
  EXPECT_EQ(files, kRuns);
  EXPECT_EQ(runs.size(), static_cast<size_t>(kRuns));
}

}  // namespace
