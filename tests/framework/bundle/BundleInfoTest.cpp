/*
 * Checks how BundleInfo splits a dotted version into its parts, joins parts back together, and
 * takes a version from the build stamp. The tests write to the shared instance, so the fixture
 * saves and restores its bundleVersion around each one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/BuildStamp.h"
#include "engine/core/Engine.h"
#include "framework/bundle/BundleInfo.h"

using Korvane::Game::BundleInfo;

namespace {

// The version asset is cached for the whole process: each test puts back what it found.
class BundleInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = BundleInfo::Instance()->bundleVersion; }
  void TearDown() override { BundleInfo::Instance()->bundleVersion = saved; }
  std::string saved;
};

TEST_F(BundleInfoTest, VersionTextsFromTheParts) {
  struct Case {
    const char* version;
    const char* majorMinor;
    const char* build;
  };
  // Missing minor and build parts read as "0", and a fourth part is ignored. The empty version
  // still has a first part, which is empty, hence ".0".
  const Case cases[] = {
      {"1.2.345", "1.2", "345"}, {"1", "1.0", "0"}, {"1.2", "1.2", "0"}, {"1.2.3.4", "1.2", "3"}, {"", ".0", "0"},
  };
  for (const Case& c : cases) {
    BundleInfo::Instance()->bundleVersion = c.version;
    EXPECT_EQ(BundleInfo::Version(), c.version);
    EXPECT_EQ(BundleInfo::MajorMinorVersion(), c.majorMinor) << c.version;
    EXPECT_EQ(BundleInfo::BuildNumber(), c.build) << c.version;
  }
}

TEST_F(BundleInfoTest, SetVersionJoinsThePartsWithDots) {
  BundleInfo::SetVersion("2", "7", "1001");
  EXPECT_EQ(BundleInfo::Version(), "2.7.1001");
  EXPECT_EQ(BundleInfo::BuildNumber(), "1001");
}

TEST_F(BundleInfoTest, TheBuildsVersionIsMajorMinorAndTheBuildNumber) {
  const hr::BuildStamp& b = hr::BuildStamp::current();
  auto built = BundleInfo::FromBuild();
  EXPECT_EQ(built->bundleVersion, b.projectVersion + "." + b.buildNumber);
  EXPECT_FALSE(b.buildNumber.empty());
  EXPECT_EQ(b.buildNumber.find_first_not_of("0123456789"), std::string::npos) << b.buildNumber;
  // A stamp without an origin has no number to offer, and "0" keeps the version numeric.
  if (b.origin == hr::BuildStamp::Origin::None) {
    EXPECT_EQ(b.buildNumber, "0");
  }
  EXPECT_NE(b.describe().find(built->bundleVersion), std::string::npos);
}

}  // namespace
