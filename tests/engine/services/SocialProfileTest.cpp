/*
 * Feeds profile files to the local social service's reader and checks that it returns null with a
 * fitting reason. The reader has two kinds of null: an empty reason means there is no profile, any
 * other text says what is wrong with it. All cases rewrite one file in a folder named after the
 * process id.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/LocalSocialService.h"

namespace {

namespace fs = std::filesystem;

// Profiles the local social service refuses: each gives one reason, which names the key
// and never quotes the token.
TEST(SocialProfile, UnusableProfilesGiveAReasonWithoutTheToken) {
  const fs::path dir = fs::temp_directory_path() / ("hillrush-social-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "social.json";
  const std::string secret = "tok-9f8e7d";
  struct Case {
    std::string text;
    const char* reason;
  };
  // Each reason is a fragment looked up in the full message. The second text lacks its closing
  // brace, the 5000-character token passes the limit of 4096, and the date with month 13 has the
  // right shape but is no real time.
  const Case cases[] = {
      {"[1, 2]", "is not a JSON object"},
      {"{\"userId\": \"1\"", "is not a JSON object"},
      {R"({"token": ")" + secret + R"("})", "has no \"userId\""},
      {R"({"userId": "1"})", "has no \"token\""},
      {R"({"userId": "1", "token": ")" + std::string(5000, 'x') + R"("})", "\"token\" must be text of 1 to 4096"},
      {R"({"userId": "1", "token": ")" + secret + R"(", "expires": "tomorrow"})", "\"expires\" must be a UTC time"},
      {R"({"userId": "1", "token": ")" + secret + R"(", "expires": "2030-13-01T00:00:00Z"})", "\"expires\" must be"},
      {R"({"userId": "1", "token": ")" + secret + R"(", "permissions": "all"})", "\"permissions\" must be a list"},
      {R"({"userId": "1", "token": ")" + secret + R"(", "permissions": [7]})", "\"permissions\" must hold names"},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::trunc) << c.text;
    // Sets the same mode whatever the umask, so only the text differs between cases.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::string why;
    EXPECT_EQ(hr::LocalSocialService::ReadProfile(path.string(), why), nullptr) << c.text;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(why.find(secret), std::string::npos) << why;
  }

  // A fresh string, so that the empty reason expected below is not mixed up with one left by a
  // case.
  std::string why;
  fs::remove(path);
  EXPECT_EQ(hr::LocalSocialService::ReadProfile(path.string(), why), nullptr);
  EXPECT_EQ(why, "") << "no profile is nobody signed in, not a fault";
  // A folder at the profile's path exists but cannot be a profile, so unlike a missing file it
  // does get a reason.
  fs::create_directories(path);
  EXPECT_EQ(hr::LocalSocialService::ReadProfile(path.string(), why), nullptr);
  EXPECT_EQ(why, "is not a regular file");
  fs::remove_all(dir);
}

}  // namespace
