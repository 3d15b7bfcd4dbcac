#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/bundle/BundleArchive.h"

namespace Korvane::Game {

class AssetBundleLoader;

// The loaded asset bundles by name, and typed loads by path from the "data" bundle (a track
// pack) with the game's built-in assets as the fallback. Process-wide, as the bundles are.
class AssetBundleMgr {
 public:
  static inline std::map<std::string, std::shared_ptr<hr::AssetBundle>> set;
  static inline hr::Ref<AssetBundleLoader> loader;

  // `path` without `isFullPath` names "Assets/Resources/Data/{path}.asset". The "data"
  // bundle's asset at that path when it has one (a warning when it has none), else the
  // built-in asset of the path without "Assets/Resources/" and a final ".asset" or ".csv".
  template <class T>
  static std::shared_ptr<T> Load(std::string path, bool isFullPath = false);
  // Every asset of type T in the "data" bundle, or every built-in one without it.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll();

  // Starts the download on a new "[AssetBundleLoader]" object that survives scene loads.
  static void StartDownload();
  // True without a loader (never started, or gone), else once it has finished.
  static bool IsDownloadDone();
  // Unloads every registered bundle with its assets and empties the registry.
  static void UnloadAll();

  // Turns a pack's entries into assets: called for each entry, after it was filed as a
  // TextAsset, to add what it decodes to (a level). False with `why` set refuses the pack.
  using Decoder = std::function<bool(const BundleEntry& entry, hr::AssetBundle& into, std::string& why)>;
  static void SetDecoder(Decoder d) { s_decoder = std::move(d); }
  // Makes a bundle of verified entries and files it under `name` (replacing one there).
  // Nothing is filed when the decoder refuses an entry.
  static bool Register(const std::string& name, const std::vector<BundleEntry>& entries, std::string& why);

  // The built-in name a bundle path falls back to.
  static std::string FallbackPath(std::string path);

 private:
  static hr::AssetBundle* data();
  static inline Decoder s_decoder;
};

template <class T>
std::shared_ptr<T> AssetBundleMgr::Load(std::string path, bool isFullPath) {
  if (!isFullPath) path = "Assets/Resources/Data/" + path + ".asset";
  if (hr::AssetBundle* bundle = data()) {
    if (bundle->Contains(path)) return bundle->LoadAsset<T>(path);
    hr::Debug::LogWarning(path + " cannot be found");
  }
  hr::Engine* e = hr::Engine::currentOrNull();
  return e ? e->resources().load<T>(FallbackPath(path)) : nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> AssetBundleMgr::LoadAll() {
  if (hr::AssetBundle* bundle = data()) return bundle->LoadAllAssets<T>();
  hr::Engine* e = hr::Engine::currentOrNull();
  return e ? e->resources().loadAll<T>() : std::vector<std::shared_ptr<T>>{};
}

}  // namespace Korvane::Game
