#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace hr {

// A file's bytes as an asset: what a bundle holds for each of its entries.
struct TextAsset {
  std::string name;  // the entry's path in its bundle
  std::string text;  // its bytes, as they were
};

// A set of assets loaded together (a downloaded track pack), found by path and type. What
// it holds is made when it is loaded: each entry as a TextAsset, and whatever the loader
// decoded from the entries (a level) under the paths it chose. Unload drops them all.
class AssetBundle {
 public:
  explicit AssetBundle(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // False once unloaded.
  bool loaded() const { return loaded_; }

  template <class T>
  void add(const std::string& path, std::shared_ptr<T> asset) {
    paths_.insert(path);
    assets_[{path, typeid(T)}] = std::static_pointer_cast<void>(std::move(asset));
  }
  bool Contains(const std::string& path) const { return paths_.count(path) != 0; }
  template <class T>
  std::shared_ptr<T> LoadAsset(const std::string& path) const {
    auto it = assets_.find({path, typeid(T)});
    return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  // Every asset of type T, in path order.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadAllAssets() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& [key, a] : assets_)
      if (key.second == typeid(T)) out.push_back(std::static_pointer_cast<T>(a));
    return out;
  }
  std::vector<std::string> GetAllAssetNames() const { return {paths_.begin(), paths_.end()}; }
  // With `unloadAllLoadedObjects` the assets go too (holders of one keep their copy alive).
  void Unload(bool unloadAllLoadedObjects) {
    loaded_ = false;
    if (unloadAllLoadedObjects) {
      assets_.clear();
      paths_.clear();
    }
  }

 private:
  std::string name_;
  bool loaded_ = true;
  std::set<std::string> paths_;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets_;
};

}  // namespace hr
