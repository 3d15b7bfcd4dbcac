#pragma once
#include <string>
#include <vector>

#include "framework/bundle/BundleManifest.h"

namespace Korvane::Game {

// The downloaded pack kept in the user's cache folder ($XDG_CACHE_HOME/hillrush/packs/, by
// default ~/.cache/hillrush/packs/): NAME.tar and NAME.manifest.json, written through
// temporary files and renamed into place (the manifest last), so a pack there is whole.
class BundleCache {
 public:
  static std::string Dir();
  // Stores the pack under the bundle name `name`.
  static bool Store(const std::string& name, const BundleManifest& manifest, const std::string& archive,
                    std::string& why);
  // Reads the pack stored under `name` and checks it against its manifest as a download is
  // checked. False with `why` empty when none is stored.
  static bool Load(const std::string& name, BundleManifest& manifest, std::vector<BundleEntry>& entries,
                   std::string& why);
};

}  // namespace Korvane::Game
