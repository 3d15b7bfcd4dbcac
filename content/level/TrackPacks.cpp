/*
 * Sets up the level data for a run and answers for the pack kept on disk. RegisterTrackAssets
 * fills the engine's store with the configuration and the built-in levels, then hands the cached
 * pack to AssetBundleMgr with decodeLevel as the decoder. PackTrackId settles which entries are
 * levels, both for the decoder and for CheckKeptPackTrack, and ParseLevel judges their text.
 * CheckKeptPackTrack goes straight to the cache, so it does not depend on the registration.
 */
#include "content/level/TrackPacks.h"

#include <filesystem>
#include <memory>

#include "content/level/LevelFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/UserDir.h"
#include "framework/bundle/AssetBundleConfig.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "framework/bundle/BundleCache.h"
#include "framework/bundle/BundleInfo.h"

using Korvane::Game::AssetBundleConfig;
using Korvane::Game::AssetBundleMgr;
using Korvane::Game::BundleEntry;

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxConfigBytes = 64 * 1024;

// The shipped configuration under the player's own: a file that cannot be read or used is
// one warning, and the configuration stays as it was before it.
std::shared_ptr<AssetBundleConfig> readConfig() {
  auto config = std::make_shared<AssetBundleConfig>();
  // The order matters: both files are applied to one object, so the player's, coming second, has
  // the last word.
  const std::string files[] = {ShippedBundleConfigPath(),
                               (fs::path(hr::UserDir("XDG_CONFIG_HOME", ".config")) / "AssetBundleConfig.json").string()};
  for (const std::string& file : files) {
    std::error_code ec;
    if (!fs::exists(file, ec)) continue;
    std::string text, why;
    if (!hr::ReadTextFile(file, kMaxConfigBytes, text, why) || !config->Apply(text, why))
      hr::Debug::LogWarning("download configuration " + hr::OneLine(file) + ": " + why + "; not used");
  }
  return config;
}

// Each level of a pack goes through the same checks as a level file, and is kept decoded
// where AssetBundleMgr::Load looks for it.
bool decodeLevel(const BundleEntry& e, hr::AssetBundle& into, std::string& why) {
  const std::string id = PackTrackId(e.name);
  if (id.empty()) return true;  // data the levels need: kept as it is
  LevelLoad l = ParseLevel(e.data, e.name);
  if (!l.level) {
    why = l.error;
    return false;
  }
  into.add("Assets/Resources/Data/" + id + ".asset", std::make_shared<LevelData>(std::move(*l.level)));
  return true;
}

}  // namespace

bool CheckKeptPackTrack(const std::string& name, std::string& why) {
  Korvane::Game::BundleManifest manifest;
  std::vector<BundleEntry> entries;
  if (!Korvane::Game::BundleCache::Load("data", manifest, entries, why)) {
    // An empty reason from the cache means that nothing is kept, which gets its own message. Any
    // other reason is passed on as it is.
    if (why.empty()) why = "no track pack is kept on this machine (" + hr::OneLine(Korvane::Game::BundleCache::Dir()) + ")";
    return false;
  }
  std::string tracks;
  for (const BundleEntry& e : entries) {
    const std::string id = PackTrackId(e.name);
    if (id.empty()) continue;
    if (id == name) {
      // Only the track asked for is parsed. The names gathered before it matter just for the
      // message after the loop.
      LevelLoad l = ParseLevel(e.data, e.name);
      if (!l.level) why = l.error;
      return l.level.has_value();
    }
    tracks += (tracks.empty() ? "" : ", ") + id;
  }
  why = "the kept pack '" + manifest.name + "' has no track '" + hr::Excerpt(name) + "' (its tracks: " +
        (tracks.empty() ? "none" : tracks) + ")";
  return false;
}

std::string ShippedBundleConfigPath() {
  // Two steps up from the level file and down into data: root/levels/NAME.json leads to
  // root/data/AssetBundleConfig.json.
  return (fs::path(DefaultLevelPath()).parent_path().parent_path() / "data" / "AssetBundleConfig.json").string();
}

std::string PackTrackId(const std::string& entryName) {
  const std::string dir = "levels/", ext = ".json";
  // The length test leaves at least one character for the id: levels/alps.json has 16, and less 7
  // and 5 that is 4, while levels/.json has 12 and gives empty.
  if (entryName.rfind(dir, 0) != 0 || entryName.size() <= dir.size() + ext.size() ||
      entryName.compare(entryName.size() - ext.size(), ext.size(), ext) != 0)
    return {};
  std::string id = entryName.substr(dir.size(), entryName.size() - dir.size() - ext.size());
  // An entry in a deeper folder, such as levels/a/b.json, is not a track.
  return id.find('/') == std::string::npos ? id : std::string();
}

void RegisterTrackAssets(hr::Engine& engine) {
  hr::ResourceStore& store = engine.resources();
  store.add("BundleInfo", Korvane::Game::BundleInfo::FromBuild());
  store.add("AssetBundleConfig", readConfig());
  AssetBundleConfig::ResetInstance();

  // The built-in levels, read the first time one is asked for.
  const fs::path levels = fs::path(DefaultLevelPath()).parent_path();
  std::error_code ec;
  // Not recursive, so the tube levels in levels/tube/ do not turn up among the race tracks. If the
  // folder cannot be listed, ec ends the loop and the run goes on.
  for (auto it = fs::directory_iterator(levels, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path file = it->path();
    if (file.extension() != ".json") continue;
    // The path is captured by value because the function runs after this loop is over. A broken
    // level is logged when it is asked for and gives null, so it does not hold up the start.
    store.addLazy<LevelData>("Data/" + file.stem().string(), [file]() -> std::shared_ptr<LevelData> {
      LevelLoad l = LoadLevelFile(file.string());
      if (!l.level) {
        hr::Debug::LogError(l.error);
        return nullptr;
      }
      return std::make_shared<LevelData>(std::move(*l.level));
    });
  }

  // A run starts with the packs on this machine only.
  AssetBundleMgr::UnloadAll();
  // Set before the kept pack is registered, so that its levels go through decodeLevel.
  AssetBundleMgr::SetDecoder(decodeLevel);
  Korvane::Game::BundleManifest manifest;
  std::vector<BundleEntry> entries;
  std::string why;
  if (Korvane::Game::BundleCache::Load("data", manifest, entries, why)) {
    if (!AssetBundleMgr::Register("data", entries, why))
      hr::Debug::LogWarning("cached track pack '" + manifest.name + "': " + why + "; not used");
  } else if (!why.empty()) {
    // Having no pack kept leaves the reason empty and is passed over in silence.
    hr::Debug::LogWarning("cached track pack in " + hr::OneLine(Korvane::Game::BundleCache::Dir()) + ": " + why +
                          "; not used");
  }
}
