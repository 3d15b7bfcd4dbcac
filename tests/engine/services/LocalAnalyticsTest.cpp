/*
 * Checks that race results reach a file on disk only with the player's consent, and how that file
 * is written, rotated and reported on when it fails. Each test writes the settings file first,
 * then builds the service, calls Initialize and records. The fixture gives every test an empty
 * folder and a log capture, through which warnings are counted.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/LocalAnalyticsService.h"

namespace {

namespace fs = std::filesystem;

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder;
    // remove_all clears what an earlier run with the same id may have left.
    dir = fs::temp_directory_path() / ("hillrush-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string settings() const { return (dir / "analytics.json").string(); }
  std::string record() const { return (dir / "statistics.jsonl").string(); }
  std::vector<nlohmann::json> lines(const std::string& path) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    // parse throws on a line that is not whole JSON, which fails the test. A missing file yields
    // an empty list.
    for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
    return out;
  }
  nlohmann::ordered_json result(int rank) { return {{"outcome", "win"}, {"rank", rank}}; }

  hr::LogCapture log;
  fs::path dir;
};

TEST_F(LocalAnalyticsTest, NothingIsRecordedUnlessThePlayerTurnedItOn) {
  struct Case {
    const char* settings;  // null: no settings file
    bool warns;
  };
  // Only a JSON true counts as consent: the text "yes" is a no, and a quiet one. Just the
  // unreadable file warns.
  const Case cases[] = {
      {nullptr, false},
      {R"({})", false},
      {R"({"localStatistics": false})", false},
      {R"({"localStatistics": "yes"})", false},
      {"not json", true},
  };
  for (const Case& c : cases) {
    fs::remove(settings());
    log.clear();
    // The temporary stream closes at the end of the statement, so the settings are on disk before
    // the service is built.
    if (c.settings) std::ofstream(settings()) << c.settings;
    hr::LocalAnalyticsService a(settings(), record());
    a.Record("race_end", result(1));  // before Initialize: the SDK has not started
    a.Initialize();
    a.Record("race_end", result(1));
    EXPECT_FALSE(a.keepsRecord());
    EXPECT_FALSE(fs::exists(record())) << (c.settings ? c.settings : "no file");
    EXPECT_EQ(log.count(hr::LogLevel::Warning), c.warns ? 1 : 0) << (c.settings ? c.settings : "no file");
  }
}

TEST_F(LocalAnalyticsTest, RaceEndsAreAppendedOneObjectALineAndRotated) {
  std::ofstream(settings()) << R"({"localStatistics": true})";
  hr::LocalAnalyticsService a(settings(), record());
  a.Initialize();
  a.Record("race_end", result(3));
  a.Record("race_end", result(1));
  auto got = lines(record());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["event"], "race_end");
  EXPECT_EQ(got[0]["rank"], 3);
  EXPECT_EQ(got[1]["rank"], 1);
  EXPECT_TRUE(got[1]["time"].is_string());
  // The record must be closed to group and others, whatever the umask.
  EXPECT_EQ(fs::status(record()).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  // A full file moves to .1 (and an older .1 to .2) before the next line.
  std::ofstream(record() + ".1") << "{\"older\": true}\n";
  // Growing the file pads it with zero bytes up to the limit, so the next Record finds it full.
  // The padding is no JSON, hence .1 is checked by size and not through lines().
  fs::resize_file(record(), hr::LocalAnalyticsService::kRotateBytes);
  a.Record("race_end", result(2));
  ASSERT_EQ(lines(record()).size(), 1u);
  EXPECT_EQ(lines(record())[0]["rank"], 2);
  EXPECT_EQ(fs::file_size(record() + ".1"), static_cast<uintmax_t>(hr::LocalAnalyticsService::kRotateBytes));
  EXPECT_EQ(lines(record() + ".2")[0]["older"], true);
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);
}

TEST_F(LocalAnalyticsTest, AnUnwritableRecordIsSaidOnce) {
  std::ofstream(settings()) << R"({"localStatistics": true})";
  // A folder cannot be opened for writing even by root, whom permission bits would not stop.
  fs::create_directories(record());  // a folder where the file should be
  hr::LocalAnalyticsService a(settings(), record());
  a.Initialize();
  for (int i = 0; i < 3; ++i) a.Record("race_end", result(1));
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 1);
}

}  // namespace
