#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/level/LevelFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Real game processes race back to back on one preferences file and are killed with SIGKILL
// at random moments: booting, racing, in the middle of a claim right after its save, during
// the count-up and the reload. After each kill the file must read whole, the total must be at
// least what the game last reported stored and never below the total before the kill, and
// the next start must read exactly that total.
class MoneyKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hillrush-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    prefs_ = (dir_ / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts the game with `args`, its output in `out` and `err`.
  pid_t start(std::vector<std::string> args, const fs::path& out, const fs::path& err) const {
    args.insert(args.begin(), HR_GAME_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The log goes to the scratch folder, not the user's state folder.
    std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir_ / "state").string()};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : -1;
  }

  // The file's identity: each save renames a new file over it.
  std::pair<ino_t, long> version() const {
    struct stat st {};
    if (::stat(prefs_.c_str(), &st) != 0) return {0, 0};
    return {st.st_ino, st.st_mtim.tv_nsec};
  }

  // What the file holds now; it must be a whole JSON object with a whole-number total.
  long storedTotal() const {
    if (!fs::exists(prefs_)) return 0;
    std::ifstream in(prefs_);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(j.is_object()) << "damaged preferences file";
    if (!j.is_object() || !j.contains("AllMoney")) return 0;
    EXPECT_TRUE(j["AllMoney"].is_number_integer()) << j.dump();
    return j["AllMoney"].get<long>();
  }

  // The money_total of the last whole result line in `file`, if any.
  static std::optional<long> lastReported(const fs::path& file) {
    std::ifstream in(file);
    std::optional<long> last;
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("money_total")) last = j["money_total"].get<long>();
    }
    return last;
  }

  fs::path dir_;
  std::string prefs_;
};

TEST_F(MoneyKillTest, MoneyIsNeverLostWhateverMomentTheGameIsKilled) {
  const char* replay = std::getenv("HR_KILL_SEED");
  const unsigned seed = replay ? static_cast<unsigned>(std::stoul(replay)) : std::random_device{}();
  SCOPED_TRACE("HR_KILL_SEED=" + std::to_string(seed) + " replays these kills");
  std::mt19937 random(seed);
  const std::string level = (fs::path(DefaultLevelPath()).parent_path() / "practice.json").string();
  // The most one race can pay on the practice run: all its coins on the best board.
  constexpr long kMostOneRacePays = 35 * 10 * 6;

  long before = 0;
  int afterSave = 0;
  for (int round = 0; round < 8; ++round) {
    const unsigned gameSeed = random();
    // Half the kills come right after a save: in the claim, its count-up or the reload after
    // it, which headless take a tenth of a second or so. The others at any moment of the
    // first seconds, in which a game runs a few races.
    const bool chaseSave = round % 2 == 1;
    const double delay = std::uniform_real_distribution<double>(chaseSave ? 0.0 : 0.05, chaseSave ? 0.15 : 4.0)(random);
    SCOPED_TRACE("round " + std::to_string(round) + ", game seed " + std::to_string(gameSeed) +
                 (chaseSave ? ", after a save + " : ", at ") + std::to_string(delay) + " s");
    const fs::path out = dir_ / ("out" + std::to_string(round)), err = dir_ / ("err" + std::to_string(round));
    const auto was = version();
    pid_t pid = start({"--headless", "--autopilot", "--races", "50", "--level", level, "--seed",
                       std::to_string(gameSeed), "--prefs", prefs_, "--json"},
                      out, err);
    ASSERT_GT(pid, 0);
    auto from = Clock::now();
    if (chaseSave) {
      int status = 0;
      while (version() == was && Clock::now() - from < std::chrono::seconds(30) &&
             ::waitpid(pid, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      afterSave += version() != was;
      from = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(delay) - (Clock::now() - from));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill";

    const long now = storedTotal();
    const long reported = lastReported(out).value_or(before);
    EXPECT_GE(reported, before);
    EXPECT_GE(now, reported) << "money the game reported stored is gone";
    EXPECT_LE(now - reported, kMostOneRacePays) << "more money than one race pays";

    // The next start reads exactly that total, without a complaint about the file.
    const fs::path readOut = dir_ / "read", readErr = dir_ / "read-err";
    pid_t reader = start({"--headless", "--scene", "Empty", "--seconds", "0", "--prefs", prefs_, "--json", "--verbose"},
                         readOut, readErr);
    ASSERT_GT(reader, 0);
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(lastReported(readOut), now);
    std::ifstream errIn(readErr);
    std::string errText((std::istreambuf_iterator<char>(errIn)), {});
    EXPECT_EQ(errText.find("preferences"), std::string::npos) << errText;
    before = now;
  }
  EXPECT_GT(afterSave, 0) << "no game got as far as storing its winnings before its kill";
  EXPECT_GT(before, 0) << "no race was ever paid";
  for (auto& f : fs::directory_iterator(dir_))
    EXPECT_EQ(f.path().filename().string().find("corrupt"), std::string::npos) << f.path();
}

}  // namespace
