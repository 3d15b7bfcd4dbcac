/*
 * Checks that the player's settings survive from one run to the next and that a damaged file does
 * no harm. A second GameSettings object on the same path plays the part of the next run. Each test
 * works in its own temporary directory, and some write the file by hand before the settings are
 * loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ui/GameSettings.h"

namespace fs = std::filesystem;
using Action = GameSettings::Action;

namespace {

class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests that run at the same time out of each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("hr-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    // Process ids come round again, so a directory left by an aborted run could still be here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = GameSettings::PathBeside((dir_ / "prefs.json").string());
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // loads it.
  void write(const std::string& text) const { std::ofstream(file_) << text; }

  fs::path dir_;
  std::string file_;
};

TEST_F(GameSettingsTest, LivesBesideThePreferencesAndStartsAtTheDefaults) {
  EXPECT_EQ(fs::path(file_).filename(), "settings.json");
  EXPECT_EQ(fs::path(file_).parent_path(), dir_);
  GameSettings s(file_);
  EXPECT_TRUE(s.shake());
  EXPECT_TRUE(s.blur());
  EXPECT_FALSE(s.marks());
  EXPECT_EQ(s.controls(), GameSettings::Controls::Stick);
  EXPECT_EQ(s.stickSide(), GameSettings::StickSide::Follow);
  EXPECT_EQ(s.stickSize(), 100);
  EXPECT_EQ(s.key(Action::Left), "") << "the usual keys";
  EXPECT_EQ(s.padButton(), "");
  EXPECT_FALSE(s.firstRaceDone());
  EXPECT_FALSE(fs::exists(file_)) << "nothing is written before a change";
}

TEST_F(GameSettingsTest, EveryChangeIsWrittenAtOnceAndReadBackByTheNextRun) {
  {
    GameSettings s(file_);
    s.setShake(false);
    s.setBlur(false);
    s.setMarks(true);
    s.setControls(GameSettings::Controls::Halves);
    s.setStickSide(GameSettings::StickSide::Left);
    s.setStickSize(140);
    s.setKey(Action::Left, "Left Shift");
    s.setPadButton("x");
    s.markPromptShown(GameSettings::Prompt::Steer);
  }
  GameSettings again(file_);
  EXPECT_FALSE(again.shake());
  EXPECT_FALSE(again.blur());
  EXPECT_TRUE(again.marks());
  EXPECT_EQ(again.controls(), GameSettings::Controls::Halves);
  EXPECT_EQ(again.stickSide(), GameSettings::StickSide::Left);
  EXPECT_EQ(again.stickSize(), 140);
  EXPECT_EQ(again.key(Action::Left), "Left Shift");
  EXPECT_EQ(again.padButton(), "x");
  EXPECT_TRUE(again.promptShown(GameSettings::Prompt::Steer));
  // Another prompt still reads as not shown, so marking one does not mark the rest.
  EXPECT_FALSE(again.promptShown(GameSettings::Prompt::Hold));
}

TEST_F(GameSettingsTest, TheLastLessonMarksTheFirstRaceDone) {
  GameSettings s(file_);
  for (int p = 0; p < GameSettings::kPrompts; ++p) {
    // Asked before each mark, the last one included, so the flag may not turn on early.
    EXPECT_FALSE(s.firstRaceDone()) << p;
    s.markPromptShown(static_cast<GameSettings::Prompt>(p));
  }
  EXPECT_TRUE(s.firstRaceDone());
  // The first object is still alive here, so the value must have reached the file without waiting
  // for its destructor.
  EXPECT_TRUE(GameSettings(file_).firstRaceDone());
}

// A file edited by hand: what the game cannot use reads as the default or the nearest good
// value, with a warning, and the rest of the file still counts.
TEST_F(GameSettingsTest, UnusableValuesReadAsDefaultsOrClamped) {
  // In the raw string the backslash reaches the JSON parser, which turns \t into a real tab inside
  // the key name. The 0 for blur is valid and must be honoured among the bad values.
  write(R"({"shake": 7, "stickSize": 500, "stickSide": -3, "keyLeft": "tab\there", "keySpeed": 5, "blur": 0})");
  hr::LogCapture log;
  GameSettings s(file_);
  EXPECT_TRUE(s.shake());  // 7 clamps to 1: on
  EXPECT_EQ(s.stickSize(), GameSettings::kStickSizeMax);
  EXPECT_EQ(s.stickSide(), GameSettings::StickSide::Follow);
  EXPECT_EQ(s.key(Action::Left), "");
  EXPECT_EQ(s.key(Action::Speed), "");
  EXPECT_FALSE(s.blur());
  EXPECT_GE(log.count(hr::LogLevel::Warning), 3);
  // The setter clamps as loading does: 20 becomes the smallest size instead of being refused.
  s.setStickSize(20);
  EXPECT_EQ(s.stickSize(), GameSettings::kStickSizeMin);
}

TEST_F(GameSettingsTest, ACorruptFileIsKeptAsideWithOneLineAndTheGameGoesOn) {
  // Cut off after the first value, so it does not parse; shake must read as its default, on, and
  // not as the 0 that is still legible.
  write("{\"shake\": 0,");
  hr::LogCapture log;
  GameSettings s(file_);
  EXPECT_TRUE(s.shake());
  ASSERT_TRUE(fs::exists(file_ + ".corrupt"));
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 1);
  EXPECT_TRUE(log.contains(hr::LogLevel::Warning, "settings file"));
  // The next change writes a fresh file at the usual path, and the copy set aside must keep its
  // text unchanged after that.
  s.setMarks(true);
  EXPECT_TRUE(GameSettings(file_).marks());
  std::ifstream kept(file_ + ".corrupt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"shake\": 0,");
}

}  // namespace
