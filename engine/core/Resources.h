#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Object.h"

namespace hr {

class GameObject;

// Named assets: templates (inactive object hierarchies to Instantiate) and shared data.
class ResourceStore {
 public:
  template <class T>
  void add(const std::string& name, std::shared_ptr<T> asset) {
    assets_[{name, typeid(T)}] = std::static_pointer_cast<void>(std::move(asset));
  }
  template <class T>
  std::shared_ptr<T> load(const std::string& name) const {
    const Key key{name, typeid(T)};
    auto it = assets_.find(key);
    if (it != assets_.end()) return std::static_pointer_cast<T>(it->second);
    auto lazy = lazy_.find(key);
    if (lazy == lazy_.end()) return nullptr;
    std::shared_ptr<void> made = lazy->second();
    if (made) assets_[key] = made;  // one that made nothing is asked again next time
    return std::static_pointer_cast<T>(made);
  }
  // Files an asset that is made the first time it is loaded (a file read only when asked for).
  template <class T>
  void addLazy(const std::string& name, std::function<std::shared_ptr<T>()> make) {
    lazy_[{name, typeid(T)}] = [make = std::move(make)] { return std::static_pointer_cast<void>(make()); };
  }
  // The names filed with an asset of type T, made or still to be made, in order.
  template <class T>
  std::vector<std::string> names() const {
    std::set<std::string> out;
    for (auto& [key, a] : assets_)
      if (key.second == typeid(T)) out.insert(key.first);
    for (auto& [key, make] : lazy_)
      if (key.second == typeid(T)) out.insert(key.first);
    return {out.begin(), out.end()};
  }
  // Every asset of type T, in name order (those still to be made are made).
  template <class T>
  std::vector<std::shared_ptr<T>> loadAll() const {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& n : names<T>())
      if (auto a = load<T>(n)) out.push_back(std::move(a));
    return out;
  }
  // Files a template under `name` (Engine::makeTemplate does this when given a name); returns
  // the live template filed there before, if it was another one. Held by handle: a destroyed
  // template reads as absent.
  GameObject* addTemplate(const std::string& name, GameObject* root);
  GameObject* loadTemplate(const std::string& name) const;
  void clear() {
    assets_.clear();
    lazy_.clear();
    templates_.clear();
  }

 private:
  using Key = std::pair<std::string, std::type_index>;
  mutable std::map<Key, std::shared_ptr<void>> assets_;
  std::map<Key, std::function<std::shared_ptr<void>()>> lazy_;
  std::map<std::string, RefBase> templates_;
};

// The common engine's static spelling, on the current engine's store.
namespace Resources {
template <class T>
std::shared_ptr<T> Load(const std::string& name);
GameObject* LoadTemplate(const std::string& name);
}  // namespace Resources

}  // namespace hr
