#pragma once
#include <map>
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
    auto it = assets_.find({name, typeid(T)});
    return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
  }
  // Files a template under `name` (Engine::makeTemplate does this when given a name); returns
  // the live template filed there before, if it was another one. Held by handle: a destroyed
  // template reads as absent.
  GameObject* addTemplate(const std::string& name, GameObject* root);
  GameObject* loadTemplate(const std::string& name) const;
  void clear() {
    assets_.clear();
    templates_.clear();
  }

 private:
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets_;
  std::map<std::string, RefBase> templates_;
};

// The common engine's static spelling, on the current engine's store.
namespace Resources {
template <class T>
std::shared_ptr<T> Load(const std::string& name);
GameObject* LoadTemplate(const std::string& name);
}  // namespace Resources

}  // namespace hr
