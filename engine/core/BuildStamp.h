#pragma once
#include <string>

namespace hr {

// The version this binary was built as, written by the build (cmake/BuildVersion.cmake): the
// project's major.minor and a build number, the count of commits it was built from.
struct BuildStamp {
  enum class Origin {
    Git,   // counted from the git history
    Set,   // given to the build (-DHR_BUILD_NUMBER)
    None,  // no history to count (a tarball): the build number reads 0
  };
  std::string projectVersion;  // "0.1"
  std::string buildNumber;     // "57"
  std::string commit;          // short hash of the commit built, empty without git
  Origin origin = Origin::None;

  static const BuildStamp& current();

  // "0.1.57": major.minor.build, the form the version texts split.
  std::string version() const { return projectVersion + "." + buildNumber; }
  // The version and where it came from, as --version and the log print it:
  // "0.1.57 (commit 30187e3c1d)", or "0.1.0 (built without git history: build number unknown)".
  std::string describe() const {
    switch (origin) {
      case Origin::Git: return version() + (commit.empty() ? "" : " (commit " + commit + ")");
      case Origin::Set: return version() + (commit.empty() ? " (build number set by the build)" : " (commit " + commit + ")");
      case Origin::None: break;
    }
    return version() + " (built without git history: build number unknown)";
  }
};

}  // namespace hr
