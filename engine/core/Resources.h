#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>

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
  void addTemplate(const std::string& name, GameObject* root) { templates_[name] = root; }
  GameObject* loadTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
  }
  void clear() {
    assets_.clear();
    templates_.clear();
  }

 private:
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets_;
  std::map<std::string, GameObject*> templates_;
};

// The common engine's static spelling, on the current engine's store.
namespace Resources {
template <class T>
std::shared_ptr<T> Load(const std::string& name);
GameObject* LoadTemplate(const std::string& name);
}  // namespace Resources

}  // namespace hr
