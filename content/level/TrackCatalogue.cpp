/*
 * Lists the tracks a race can use and looks up single ones. RaceableTracks merges two sources into
 * a map keyed by id, the built-in levels first and the pack's after them, so a pack's track
 * overwrites a built-in one of the same id and the list comes out sorted.
 */
#include "content/level/TrackCatalogue.h"

#include <map>

#include "engine/core/Engine.h"
#include "framework/bundle/AssetBundleMgr.h"

using Korvane::Game::AssetBundleMgr;

namespace {

constexpr const char* kBuiltin = "Data/";
constexpr const char* kPackPrefix = "Assets/Resources/Data/";
constexpr const char* kPackSuffix = ".asset";

}  // namespace

std::vector<RaceTrack> RaceableTracks() {
  std::map<std::string, RaceTrack> byId;
  if (hr::Engine* e = hr::Engine::currentOrNull())
    for (const std::string& path : e->resources().names<LevelData>()) {
      if (path.rfind(kBuiltin, 0) != 0) continue;
      const std::string id = path.substr(std::char_traits<char>::length(kBuiltin));
      // A level that does not load is left out of the list.
      if (auto level = e->resources().load<LevelData>(path)) byId[id] = {id, level->name, false};
    }
  auto data = AssetBundleMgr::set.find("data");
  if (data != AssetBundleMgr::set.end() && data->second && data->second->loaded()) {
    const std::string prefix = kPackPrefix, suffix = kPackSuffix;
    for (const std::string& path : data->second->GetAllAssetNames()) {
      // The length test rules out an empty id and keeps the subtraction below from wrapping round.
      // Assets/Resources/Data/alps.asset has 32 characters, so its id is the 32 - 22 - 6 = 4 from
      // position 22: alps.
      if (path.rfind(prefix, 0) != 0 || path.size() <= prefix.size() + suffix.size()) continue;
      if (auto level = data->second->LoadAsset<LevelData>(path)) {
        const std::string id = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
        byId[id] = {id, level->name, true};
      }
    }
  }
  std::vector<RaceTrack> out;
  for (auto& [id, t] : byId) out.push_back(std::move(t));
  return out;
}

bool TrackInPack(const std::string& id) {
  auto data = AssetBundleMgr::set.find("data");
  return data != AssetBundleMgr::set.end() && data->second && data->second->loaded() &&
         data->second->Contains(kPackPrefix + id + kPackSuffix);
}

std::shared_ptr<LevelData> LoadTrack(const std::string& id) { return AssetBundleMgr::Load<LevelData>(id); }

std::string PackTrackArgument(const std::string& level) {
  const std::string prefix = "pack:";
  // A bare "pack:" gives empty too, the same as a level file's path.
  return level.rfind(prefix, 0) == 0 ? level.substr(prefix.size()) : std::string();
}
