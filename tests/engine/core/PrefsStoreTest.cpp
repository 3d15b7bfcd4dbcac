#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

using namespace hr;
namespace fs = std::filesystem;

namespace {

const PrefsStore::IntRule kMoney{0, INT32_MAX, true};

// A scratch directory per test with the preferences file in it.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("hr-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = (dir_ / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& text) const { std::ofstream(file_) << text; }
  nlohmann::json stored() const {
    std::ifstream in(file_);
    return nlohmann::json::parse(in);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
  std::string file_;
};

// Two games on one file: each save writes only the keys that game changed, so neither
// undoes the other's settings, and the money total adds both games' winnings.
TEST_F(PrefsStoreTest, TwoGamesOnOneFileKeepEachOthersChanges) {
  write(R"({"AllMoney": 100, "Sound": 1, "Buzz": 1})");
  PrefsStore a(file_), b(file_);
  a.setRule("AllMoney", kMoney);
  b.setRule("AllMoney", kMoney);

  a.SetInt("Sound", 2);
  a.SetInt("AllMoney", a.GetInt("AllMoney") + 50);
  ASSERT_TRUE(a.Save());
  // b still sees Sound 1; writing what it sees changes nothing.
  b.SetInt("Sound", 1);
  b.SetInt("Buzz", 2);
  b.SetInt("AllMoney", b.GetInt("AllMoney") + 30);
  ASSERT_TRUE(b.Save());
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"AllMoney": 180, "Sound": 2, "Buzz": 2})"));

  // a saves again with its own (older) view of the total: its share was already counted.
  a.SetInt("Sound", 1);
  a.SetInt("Buzz", 1);
  a.SetInt("AllMoney", a.GetInt("AllMoney"));
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"AllMoney": 180, "Sound": 1, "Buzz": 2})"));

  // A refresh shows what the others stored, with this game's unsaved change on top.
  b.SetInt("AllMoney", b.GetInt("AllMoney") + 5);
  b.refresh();
  EXPECT_EQ(b.GetInt("AllMoney"), 185);
  EXPECT_EQ(b.GetInt("Sound"), 1);
  ASSERT_TRUE(b.Save());
  EXPECT_EQ(stored()["AllMoney"], 185);
}

// Real processes adding to one total at once, each saving after every win. A game that
// fails leaves what it said (its warnings, which save failed) for the test to print.
TEST_F(PrefsStoreTest, ParallelGamesLoseNoMoney) {
  write(R"({"AllMoney": 7})");
  constexpr int kGames = 6, kWins = 25;
  std::vector<pid_t> children;
  auto said = [&](int g) { return dir_ / ("game-" + std::to_string(g) + ".txt"); };
  for (int g = 0; g < kGames; ++g) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      LogCapture quiet;
      std::vector<std::string> failures;
      {
        PrefsStore store(file_);
        store.setRule("AllMoney", kMoney);
        for (int w = 0; w < kWins; ++w) {
          store.SetInt("AllMoney", store.GetInt("AllMoney") + 1);
          if (!store.Save()) failures.push_back("the save of win " + std::to_string(w) + " failed");
          store.SetInt("Sound", 1 + w % 2);  // settings saved alongside, as the game does
          if (!store.Save()) failures.push_back("the settings save after win " + std::to_string(w) + " failed");
        }
      }
      for (auto& e : quiet.entries()) failures.push_back(Log::Line(e));
      if (!failures.empty()) {
        std::ofstream out(said(g));
        for (auto& f : failures) out << f << '\n';
      }
      ::_exit(failures.empty() ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (int g = 0; g < kGames; ++g) {
    int status = 0;
    ASSERT_EQ(::waitpid(children[static_cast<size_t>(g)], &status, 0), children[static_cast<size_t>(g)]);
    std::ifstream in(said(g));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "game " << g << " ended with status " << status << ", saying:\n"
        << text;
    fs::remove(said(g));
  }
  EXPECT_EQ(stored()["AllMoney"], 7 + kGames * kWins);
  // Nothing set aside as corrupt, no temporary file left behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

// A store whose file is a copy of shared storage (browser tabs) hands its saves to the
// platform; a copy that was lost gives its coins back to the next save, on top of what
// another game stored meanwhile and of what this one earned since.
TEST_F(PrefsStoreTest, AHandedOverSaveKeepsTheCoinsOfALostCopy) {
  write(R"({"AllMoney": 100})");
  LogCapture log;
  PrefsStore store(file_);
  store.setRule("AllMoney", kMoney);
  int asked = 0;
  store.onSaveWanted = [&] { ++asked; };
  store.SetInt("AllMoney", 130);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(asked, 1);  // asked once until the platform writes
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(stored()["AllMoney"], 100);

  ASSERT_TRUE(store.writePending());
  EXPECT_EQ(stored()["AllMoney"], 130);
  EXPECT_TRUE(store.pending());
  store.SetInt("AllMoney", 140);  // earned while the copy is on its way
  write(R"({"AllMoney": 150})");  // the storage kept another game's save, not ours
  store.settle(false);
  EXPECT_EQ(log.count(LogLevel::Warning), 1);

  EXPECT_TRUE(store.Save());
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(store.writePending());
  EXPECT_EQ(stored()["AllMoney"], 150 + 30 + 10);
  store.settle(true);
  EXPECT_FALSE(store.pending());
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(asked, 2);  // nothing left to store
}

TEST_F(PrefsStoreTest, MoneyOutOfRangeIsClampedWithOneWarning) {
  struct Case {
    const char* stored;
    int read;
  } cases[] = {
      {"99999999999", INT32_MAX},
      {"9223372036854775807", INT32_MAX},
      {"18446744073709551615", INT32_MAX},
      {"-5", 0},
  };
  for (const Case& c : cases) {
    write(std::string(R"({"AllMoney": )") + c.stored + "}");
    LogCapture log;
    PrefsStore store(file_);
    store.setRule("AllMoney", kMoney);
    EXPECT_EQ(store.GetInt("AllMoney"), c.read) << c.stored;
    EXPECT_EQ(store.GetInt("AllMoney"), c.read) << c.stored;
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.stored;
    // Changes apply to the clamped total.
    const int changed = c.read == 0 ? 10 : c.read - 1;
    store.SetInt("AllMoney", changed);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(stored()["AllMoney"], changed) << c.stored;
  }
}

// A value the store cannot use costs that key alone, never the file.
TEST_F(PrefsStoreTest, UnusableValuesAreKeptAsTheyWere) {
  write(R"({"AllMoney": 5, "Big": 1e39, "Huge": 99999999999, "Nothing": null, "List": [1, {"a": 2}], "Yes": true,
             "Sound": "on", "Buzz": 1.5})");
  LogCapture log;
  {
    PrefsStore store(file_);
    EXPECT_EQ(store.GetFloat("Big", 1.5f), 1.5f);
    EXPECT_EQ(store.GetInt("Huge", 3), 3);
    EXPECT_EQ(store.GetInt("Nothing", 4), 4);
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    EXPECT_EQ(store.GetInt("Sound", 1), 1);
    EXPECT_EQ(store.GetInt("Buzz", 1), 1);
    EXPECT_EQ(store.GetString("Sound"), "on");  // the text itself is readable as text
    EXPECT_TRUE(store.HasKey("List"));
    EXPECT_EQ(store.GetInt("AllMoney"), 5);
    store.SetInt("AllMoney", 6);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(log.count(LogLevel::Warning), 7);  // Big, Huge, Nothing, List, Yes, Sound, Buzz: once each
  EXPECT_EQ(stored(), nlohmann::json::parse(
                          R"({"AllMoney": 6, "Big": 1e39, "Huge": 99999999999, "Nothing": null, "List": [1, {"a": 2}],
                              "Yes": true, "Sound": "on", "Buzz": 1.5})"));
  PrefsStore again(file_);
  EXPECT_EQ(again.GetInt("AllMoney"), 6);
  EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

TEST_F(PrefsStoreTest, CorruptFilesAreNumberedNeverOverwritten) {
  LogCapture log;
  for (const char* text : {"{ oops", "", "[1, 2]"}) {
    write(text);
    PrefsStore store(file_);
    EXPECT_FALSE(store.HasKey("AllMoney"));
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json.corrupt", "prefs.json.corrupt.1", "prefs.json.corrupt.2",
                                               "prefs.json.lock"}));
  std::ifstream first(file_ + ".corrupt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{ oops");
  EXPECT_EQ(log.count(LogLevel::Warning), 3);
}

// Garbage written over the file while a game runs: set aside, and the game's own keys and
// total are written anew rather than only what it changed.
TEST_F(PrefsStoreTest, AFileThatTurnsCorruptIsRewrittenFromWhatTheGameRead) {
  write(R"({"AllMoney": 100, "Sound": 2})");
  LogCapture log;
  PrefsStore store(file_);
  store.setRule("AllMoney", kMoney);
  store.SetInt("AllMoney", 130);
  write("{ garbage");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"AllMoney": 130, "Sound": 2})"));
  std::ifstream aside(file_ + ".corrupt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "{ garbage");
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

// A save that fails is said once, as a notice for the person playing, keeps its changes, and
// is tried again at the next save, which stores them once the path can be written.
TEST_F(PrefsStoreTest, AnUnwritablePathIsSaidOnceAndRetried) {
  write("not a directory");
  const std::string under = file_ + "/prefs.json";  // a path through a regular file
  LogCapture log;
  PrefsStore store(under);
  for (int i = 0; i < 5; ++i) {
    store.SetInt("AllMoney", i + 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.dirty());  // the end-of-frame flush does not retry until the next change
    EXPECT_TRUE(store.failing());
    EXPECT_FALSE(store.stored());
  }
  EXPECT_EQ(store.GetInt("AllMoney"), 5);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_TRUE(log.entries()[0].notice);
  EXPECT_NE(log.entries()[0].text.find("kept for the next save"), std::string::npos) << log.entries()[0].text;
  fs::remove(file_);
  fs::create_directories(file_);
  store.SetInt("Sound", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.failing());
  EXPECT_TRUE(store.stored());
  std::ifstream in(under);
  EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(R"({"AllMoney": 5, "Sound": 2})"));
}

// The game writes all three keys whenever one changes. A stored value it cannot read is
// kept in the file through such a write, as its warning says; a real change of that key
// (money earned) keeps the whole file aside first and says so.
TEST_F(PrefsStoreTest, AValueTheGameCannotReadOutlivesAnUnrelatedChange) {
  for (const char* bad : {"12.7", "1e39", "\"lots\"", "null", "true", "[1, 2]", "36893488147419103232"}) {
    SCOPED_TRACE(bad);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write(std::string(R"({"AllMoney": )") + bad + R"(, "Buzz": )" + bad + R"(, "Sound": 1})");
    const nlohmann::json before = stored();
    LogCapture log;
    PrefsStore store(file_);
    store.setRule("AllMoney", kMoney);
    const int money = store.GetInt("AllMoney"), buzz = store.GetInt("Buzz", 1);
    // The sound switched off: every setting written back as read.
    store.SetInt("AllMoney", money);
    store.SetInt("Buzz", buzz);
    store.SetInt("Sound", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(stored()["AllMoney"], before["AllMoney"]);
    EXPECT_EQ(stored()["Buzz"], before["Buzz"]);
    EXPECT_EQ(stored()["Sound"], 2);
    EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));

    store.SetInt("AllMoney", money + 50);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(stored()["AllMoney"], 50);
    EXPECT_EQ(stored()["Buzz"], before["Buzz"]);
    std::ifstream aside(file_ + ".corrupt");
    nlohmann::json kept = nlohmann::json::parse(aside);
    EXPECT_EQ(kept["AllMoney"], before["AllMoney"]);
    EXPECT_EQ(kept["Sound"], 2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "kept as " + file_ + ".corrupt")) << Log::Line(log.entries().back());
  }
}

TEST_F(PrefsStoreTest, SymbolicLinksAreWrittenThrough) {
  fs::create_directories(dir_ / "real");
  const fs::path target = dir_ / "real" / "p.json";
  std::ofstream(target) << R"({"AllMoney": 1})";
  fs::create_symlink("real/p.json", file_);
  const std::string dangling = (dir_ / "later.json").string();
  fs::create_symlink("real/new.json", dangling);
  for (const std::string& link : {file_, dangling}) {
    PrefsStore store(link);
    store.SetInt("AllMoney", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::is_symlink(link)) << link;
  }
  std::ifstream a(target), b(dir_ / "real" / "new.json");
  EXPECT_EQ(nlohmann::json::parse(a)["AllMoney"], 2);
  EXPECT_EQ(nlohmann::json::parse(b)["AllMoney"], 2);
}

TEST_F(PrefsStoreTest, SavesWaitBrieflyForAnotherGamesLockAndLeaveNoTemporaries) {
  write(R"({"AllMoney": 1})");
  // Left by a game killed while writing.
  std::ofstream(file_ + ".tmp-99999-0") << "{";
  std::ofstream(file_ + ".tmp") << "";
  PrefsStore store(file_);
  EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));

  std::string why;
  PrefsFile::Lock held = PrefsFile(file_).lock(1.0, why);
  ASSERT_TRUE(held.held()) << why;
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    held = PrefsFile::Lock();
  });
  auto start = std::chrono::steady_clock::now();
  store.SetInt("AllMoney", 2);
  EXPECT_TRUE(store.Save());
  other.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(stored()["AllMoney"], 2);
  EXPECT_EQ(files(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

TEST_F(PrefsStoreTest, DeletionsReachTheFileAndOnlyThem) {
  write(R"({"AllMoney": 5, "Sound": 2, "Other": "x"})");
  PrefsStore store(file_);
  store.DeleteKey("Sound");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"AllMoney": 5, "Other": "x"})"));
  store.DeleteAll();
  store.SetInt("Buzz", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(stored(), nlohmann::json::parse(R"({"Buzz": 1})"));
}

}  // namespace
