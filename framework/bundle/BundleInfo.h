#pragma once
#include <memory>
#include <string>

namespace Korvane::Game {

// The game's version as a data asset: `bundleVersion` is "major.minor.build" and the build
// number becomes part of the packs' download address (AssetBundleConfig::URLRoot).
class BundleInfo {
 public:
  std::string bundleVersion;
  std::string bundleID;

  // The built-in asset "BundleInfo", loaded on first use and kept. Where no engine has one
  // filed (a tool, a test), the build's own version stands in, so the texts below always read.
  static BundleInfo* Instance();
  static const std::string& Version();
  static std::string MajorMinorVersion();
  static std::string BuildNumber();
  // Sets the loaded asset's version to "major.minor.buildNumber".
  static void SetVersion(const std::string& major, const std::string& minor, const std::string& buildNumber);

  // The asset as the build makes it: the build's version and the game's id.
  static std::shared_ptr<BundleInfo> FromBuild();

 private:
  static inline std::shared_ptr<BundleInfo> s_instance;
};

}  // namespace Korvane::Game
