/*
 * Checks that repeated loads of a boot scene leave one object of each service, started once, and
 * that a signed-in user's token never reaches the log. A test first calls useProfile, which adds
 * the social service, then bootAndSettle, which loads the scene whose objects use it, and finally
 * reads the captured log and the services' counters. The profile has to be in place before the
 * first load, since start-up is what reports it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppVisibility.h"
#include "engine/services/LocalSocialService.h"
#include "game/services/FacebookSDKMgr.h"
#include "game/services/GameAnalyticsMgr.h"

namespace {

namespace fs = std::filesystem;

// The signed-in test searches the log for this whole text and also for its first eight characters,
// written out there. Change both together, or the shorter search can no longer find a partly
// printed token.
constexpr const char* kSecret = "EAAGm0PX4ZCpsBAKZC-secret-token";

// A boot scene of the two services on their own objects, beside something else that goes
// with every reload, loaded as the game loads it before each race.
class ServiceStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("hillrush-services-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine.scenes().add("LoadScene", [](hr::Engine&) {
      hr::GameObject::Create("FacebookSDKMgr")->AddComponent<FacebookSDKMgr>();
      hr::GameObject::Create("GameAnalyticsMgr")->AddComponent<GameAnalyticsMgr>();
      hr::GameObject::Create("SceneManage");
    });
  }
  void TearDown() override { fs::remove_all(dir); }

  // The local social service reading `profile` (empty: none).
  void useProfile(const std::string& profile, fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
    const fs::path path = dir / "social.json";
    if (!profile.empty()) {
      // The stream is a temporary, so the file is written and closed by the end of this statement,
      // before its permissions are replaced.
      std::ofstream(path) << profile;
      fs::permissions(path, mode);
    }
    // The service is added even for an empty profile; its path then names a file that does not
    // exist, as TearDown removes the folder after each test.
    engine.addModule<hr::LocalSocialService>(engine, path.string());
  }
  void bootAndSettle(int loads = 1) {
    for (int i = 0; i < loads; ++i) {
      engine.loadSceneNow("LoadScene");
      // Work put off to a later frame gets three frames to finish before the next load or the
      // checks.
      for (int f = 0; f < 3; ++f) engine.frame(1.0 / 60.0);
    }
  }
  int linesStartingWith(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can only match at the start of the line; the comparison
    // then adds 1 or 0.
    for (auto& e : log.entries()) n += e.text.rfind(prefix, 0) == 0;
    return n;
  }
  bool anyLineHolds(const std::string& text) const {
    for (auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before the engine, so it is built first and destroyed last, and the engine's whole
  // life falls inside the capture.
  hr::LogCapture log;
  hr::Engine engine;
  fs::path dir;
};

TEST_F(ServiceStartupTest, ThreeBootsLeaveOneOfEachStartedOnce) {
  useProfile("");
  bootAndSettle(3);
  EXPECT_EQ(engine.findObjectsOfType<FacebookSDKMgr>().size(), 1u);
  EXPECT_EQ(engine.findObjectsOfType<GameAnalyticsMgr>().size(), 1u);
  EXPECT_NE(engine.find("SceneManage"), nullptr);  // the rest of the scene came back each time
  // An assertion rather than an expectation, because the next line goes through the instance.
  ASSERT_TRUE(FacebookSDKMgr::instance);
  EXPECT_TRUE(FacebookSDKMgr::instance->gameObject()->persistent());
  EXPECT_TRUE(GameAnalyticsMgr::instance->gameObject()->persistent());
  EXPECT_EQ(hr::SocialService::of(engine).initCalls(), 1);
  EXPECT_EQ(hr::AnalyticsService::of(engine).initCalls(), 1);
  EXPECT_TRUE(hr::AnalyticsService::of(engine).initialized());
  // Signed out: the first line only, once, at error level.
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "Facebook SDK Init : True"));
  // This prefix also begins the token line, so a count of 1 rules out a token line as well as a
  // repeated first line.
  EXPECT_EQ(linesStartingWith("Facebook SDK Init"), 1);
}

TEST_F(ServiceStartupTest, ASignedInProfileLogsTheTokensDescriptionNeverTheToken) {
  useProfile(std::string(R"({"userId": "1234", "token": ")") + kSecret +
             R"(", "permissions": ["public_profile", "email"], "expires": "2030-01-01T00:00:00Z",
                 "lastRefresh": "2024-05-01T10:00:00Z", "graphDomain": "facebook"})");
  bootAndSettle(2);
  EXPECT_EQ(linesStartingWith("Facebook SDK Init : True"), 1);
  ASSERT_EQ(linesStartingWith("Facebook SDK Init Token: "), 1);
  EXPECT_TRUE(log.contains(hr::LogLevel::Error,
                           "Facebook SDK Init Token: {AccessToken expires: 2030-01-01T00:00:00Z, permissions: "
                           "[public_profile, email], user id: 1234, last refresh: 2024-05-01T10:00:00Z, graph "
                           "domain: facebook}"));
  EXPECT_FALSE(anyLineHolds(kSecret));
  // Catches a shortened token, which the search for the whole text would miss.
  EXPECT_FALSE(anyLineHolds("EAAGm0PX"));
}

TEST_F(ServiceStartupTest, AProfileOthersMayReadIsNotUsedNorQuoted) {
  // Owner read and write plus read for group and others make mode 0644, the figure the log line
  // must quote. The content itself is well formed, so the mode is what tells this case from the
  // signed-in one.
  useProfile(std::string(R"({"userId": "1234", "token": ")") + kSecret + R"("})",
             fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  bootAndSettle();
  EXPECT_EQ(linesStartingWith("Facebook SDK Init : True"), 1);
  EXPECT_EQ(linesStartingWith("Facebook SDK Init Token"), 0);
  EXPECT_EQ(hr::SocialService::of(engine).CurrentAccessToken(), nullptr);
  EXPECT_TRUE(anyLineHolds("may be read by other users (mode 0644)"));
  // The refusal may name the mode but must not repeat what the file holds.
  EXPECT_FALSE(anyLineHolds(kSecret));
}

TEST_F(ServiceStartupTest, HiddenAndShownAreLoggedWithoutPausing) {
  useProfile("");
  // Two loads, so that a listener left over from a second copy would double the lines counted
  // below.
  bootAndSettle(2);
  hr::AppVisibility::of(engine).set(false);
  hr::AppVisibility::of(engine).set(false);  // no change, no line
  hr::AppVisibility::of(engine).set(true);
  // The flag logged is whether the game is shown, so hiding it prints False.
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "Facebook SDK OnHideGame : False"));
  EXPECT_TRUE(log.contains(hr::LogLevel::Error, "Facebook SDK OnHideGame : True"));
  EXPECT_EQ(linesStartingWith("Facebook SDK OnHideGame"), 2);
  EXPECT_FALSE(engine.paused());
}

}  // namespace
