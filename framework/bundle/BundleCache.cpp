/*
 * Keeps one downloaded pack per name on disk, as an archive and its manifest side by side in the
 * cache folder. Store writes the pair, and Load reads it back and runs the archive through the
 * manifest's Verify again, so files changed or damaged since then are not taken on faith.
 */
#include "framework/bundle/BundleCache.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/TextFile.h"
#include "engine/core/UserDir.h"

namespace Korvane::Game {
namespace {

namespace fs = std::filesystem;

// Writes to a temporary file beside the target and renames it over, so a reader finds the old
// content or the new, not half of it. The process id keeps two running games from sharing a
// temporary file.
bool writeFile(const fs::path& path, const std::string& data, std::string& why) {
  const fs::path tmp = path.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Pushes out buffered data first, so that a full disk shows up in the test below.
    out.flush();
    if (!out) {
      why = hr::OneLine(tmp.string()) + " cannot be written";
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    why = hr::OneLine(path.string()) + " cannot be written (" + ec.message() + ")";
    // Reuses `ec`, which is why the message is built before this call.
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string BundleCache::Dir() { return (fs::path(hr::UserDir("XDG_CACHE_HOME", ".cache")) / "packs").string(); }

bool BundleCache::Store(const std::string& name, const BundleManifest& manifest, const std::string& archive,
                        std::string& why) {
  std::error_code ec;
  fs::create_directories(Dir(), ec);
  if (ec) {
    why = "the cache folder " + hr::OneLine(Dir()) + " cannot be made (" + ec.message() + ")";
    return false;
  }
  // The manifest goes last and only if the archive was written. Stopping in between leaves the old
  // manifest beside the new archive, a pair that Load still has to verify.
  return writeFile(fs::path(Dir()) / (name + ".tar"), archive, why) &&
         writeFile(fs::path(Dir()) / (name + ".manifest.json"), manifest.Json(), why);
}

bool BundleCache::Load(const std::string& name, BundleManifest& manifest, std::vector<BundleEntry>& entries,
                       std::string& why) {
  // A false return with `why` empty means that nothing is cached; otherwise it tells what is wrong
  // with the files.
  why.clear();
  const fs::path m = fs::path(Dir()) / (name + ".manifest.json"), a = fs::path(Dir()) / (name + ".tar");
  std::error_code ec;
  if (!fs::exists(m, ec)) return false;
  std::string text, archive, error;
  if (!hr::ReadTextFile(m.string(), BundleManifest::kMaxBytes, text, error)) {
    why = "the cached manifest " + error;
    return false;
  }
  if (!BundleManifest::Parse(text, manifest, why)) return false;
  if (!hr::ReadTextFile(a.string(), BundleArchive::kMaxArchiveBytes, archive, error)) {
    why = "the cached archive " + error;
    return false;
  }
  return manifest.Verify(archive, entries, why);
}

}  // namespace Korvane::Game
