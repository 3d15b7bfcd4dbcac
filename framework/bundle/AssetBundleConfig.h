#pragma once
#include <memory>
#include <string>

namespace Korvane::Game {

// Where the track packs are downloaded from, as a data asset: three environments with a
// download root each, which one is active, and whether to download at all. The game ships
// data/AssetBundleConfig.json (downloads off); the player's own copy in the config folder
// ($XDG_CONFIG_HOME/hillrush/AssetBundleConfig.json) overrides the keys it names.
class AssetBundleConfig {
 public:
  enum class Type { Develop = 0, Staging = 1, Production = 2 };

  Type type = Type::Develop;
  bool downloadBundles = false;
  std::string urlDevelop, urlStaging, urlProduction;

  // The built-in asset "AssetBundleConfig", loaded on first use and kept; null while there is
  // none (or what is filed under that name is not a configuration).
  static AssetBundleConfig* Instance();
  // Forgets the kept asset, so the next Instance reads the one filed now (a new run).
  static void ResetInstance() { s_instance.reset(); }

  // The active environment's root with every trailing "/" trimmed, then "/", the build
  // number and "/": "https://example.org/packs/220/". An empty root stays empty.
  std::string URLRoot() const;

  // Applies the keys of a configuration file's JSON text over this one. False with `why` set
  // (the key and what is wrong) when the text is not a configuration; nothing changes then.
  bool Apply(const std::string& text, std::string& why);

 private:
  static inline std::shared_ptr<AssetBundleConfig> s_instance;
};

}  // namespace Korvane::Game
