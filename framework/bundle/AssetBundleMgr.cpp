/*
 * Keeps the registry of loaded bundles and builds new ones from a pack's entries. The loader hands
 * entries to Register, which files a finished bundle in `set`; the typed loads then find it
 * through data(), or fall back to built-in assets when there is none.
 */
#include "framework/bundle/AssetBundleMgr.h"

#include "engine/core/GameObject.h"
#include "framework/bundle/AssetBundleLoader.h"

namespace Korvane::Game {
namespace {

// `what` must not be empty, or the loop would never end. Each search starts from the front, so a
// match formed by joining the two sides of a cut goes too.
void eraseAll(std::string& s, const std::string& what) {
  for (size_t at; (at = s.find(what)) != std::string::npos;) s.erase(at, what.size());
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// "Assets/Resources/Data/alps.asset" becomes "Data/alps". One ending at most is removed:
// "a.csv.asset" becomes "a.csv".
std::string AssetBundleMgr::FallbackPath(std::string path) {
  eraseAll(path, "Assets/Resources/");
  // Only as the ending: "Data/my.asset.track" keeps its name.
  for (const char* suffix : {".asset", ".csv"})
    if (endsWith(path, suffix)) {
      path.erase(path.size() - std::char_traits<char>::length(suffix));
      break;
    }
  return path;
}

hr::AssetBundle* AssetBundleMgr::data() {
  auto it = set.find("data");
  // A bundle that is filed but no longer loaded counts as absent, so loads use the built-in
  // assets.
  return it != set.end() && it->second && it->second->loaded() ? it->second.get() : nullptr;
}

void AssetBundleMgr::StartDownload() {
  hr::GameObject* go = hr::GameObject::Create("[AssetBundleLoader]");
  loader = go->AddComponent<AssetBundleLoader>();
  if (!loader) {
    hr::Debug::LogWarning("Could not create AssetBundleLoader");
    hr::Destroy(go);
    return;
  }
  hr::DontDestroyOnLoad(go);
  loader->Download();
}

bool AssetBundleMgr::IsDownloadDone() { return !loader || loader->IsDone(); }

void AssetBundleMgr::UnloadAll() {
  for (auto& [name, bundle] : set)
    if (bundle) bundle->Unload(true);
  set.clear();
}

bool AssetBundleMgr::Register(const std::string& name, const std::vector<BundleEntry>& entries, std::string& why) {
  // Built aside and filed only at the end: when the decoder refuses an entry, the bundle
  // registered before stays loaded and in place.
  auto bundle = std::make_shared<hr::AssetBundle>(name);
  for (const BundleEntry& e : entries) {
    bundle->add(e.name, std::make_shared<hr::TextAsset>(hr::TextAsset{e.name, e.data}));
    if (s_decoder && !s_decoder(e, *bundle, why)) return false;
  }
  if (auto old = set.find(name); old != set.end() && old->second) old->second->Unload(true);
  set[name] = std::move(bundle);
  return true;
}

}  // namespace Korvane::Game
