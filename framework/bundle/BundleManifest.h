#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bundle/BundleArchive.h"

namespace Korvane::Game {

// What a track pack holds, published beside its archive and checked before anything of it
// is used:
//   {"format": "hillrush-pack", "formatVersion": 1, "name": "alps", "version": 3,
//    "buildNumber": "220", "archiveBytes": 10240, "archiveSha256": "<64 hex>",
//    "entries": [{"name": "levels/alps.json", "size": 5120, "sha256": "<64 hex>"}]}
// `version` grows with each new pack of that name (the game remembers it as
// "ManifestVersion", so an unchanged pack is not fetched again); `buildNumber` is the build
// it was made for.
struct BundleManifest {
  struct Entry {
    std::string name;
    uint64_t size = 0;
    std::string sha256;
  };
  static constexpr int kFormatVersion = 1;
  static constexpr size_t kMaxBytes = 1u << 20;

  std::string name;
  int version = 0;
  std::string buildNumber;
  uint64_t archiveBytes = 0;
  std::string archiveSha256;
  std::vector<Entry> entries;

  // False with `why` set (the key and what is wrong) for anything that is not a manifest
  // this game can check a pack against.
  static bool Parse(std::string_view text, BundleManifest& out, std::string& why);
  std::string Json() const;

  // The manifest of `entries` archived as `archive`.
  static BundleManifest Of(std::string name, int version, std::string buildNumber,
                           const std::vector<BundleEntry>& entries, const std::string& archive);
  // Checks `archive` against this manifest: its size and hash, then each entry's name, size
  // and hash, and that the two list the same entries. On success `entries` holds them.
  bool Verify(std::string_view archive, std::vector<BundleEntry>& entries, std::string& why) const;
};

}  // namespace Korvane::Game
