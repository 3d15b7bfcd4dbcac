/*
 * Gives the game's version as pieces of text read from one shared asset. Each accessor goes
 * through Instance, which fills the shared pointer on the first call. The pieces are split afresh
 * on every read, so a SetVersion shows in the next one.
 */
#include "framework/bundle/BundleInfo.h"

#include <vector>

#include "engine/core/BuildStamp.h"
#include "engine/core/Engine.h"

namespace Korvane::Game {
namespace {

// `text` split at every "." (empty parts kept, as a plain split does).
std::vector<std::string> parts(const std::string& text) {
  // Starting with one empty part means even an empty text yields a p[0] for the callers below.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '.')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace

std::shared_ptr<BundleInfo> BundleInfo::FromBuild() {
  auto info = std::make_shared<BundleInfo>();
  info->bundleVersion = hr::BuildStamp::current().version();
  info->bundleID = "com.hillrush.game";
  return info;
}

BundleInfo* BundleInfo::Instance() {
  // FromBuild fills in whatever the engine could not, so one pass is enough.
  while (!s_instance) {
    if (hr::Engine* e = hr::Engine::currentOrNull()) s_instance = e->resources().load<BundleInfo>("BundleInfo");
    if (!s_instance) s_instance = FromBuild();
  }
  return s_instance.get();
}

const std::string& BundleInfo::Version() { return Instance()->bundleVersion; }

std::string BundleInfo::MajorMinorVersion() {
  auto p = parts(Version());
  return p.size() >= 2 ? p[0] + "." + p[1] : p[0] + ".0";
}

std::string BundleInfo::BuildNumber() {
  // "1.4.220" gives "220"; "1.4" has no third part and gives "0".
  auto p = parts(Version());
  return p.size() >= 3 ? p[2] : "0";
}

void BundleInfo::SetVersion(const std::string& major, const std::string& minor, const std::string& buildNumber) {
  Instance()->bundleVersion = major + "." + minor + "." + buildNumber;
}

}  // namespace Korvane::Game
