#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hr {

class Engine;

// Progress of an asynchronous scene load.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.f;
  bool allowSceneActivation = true;
};

// Scenes are built by code: each name maps to a builder that creates the scene's objects.
class SceneRegistry {
 public:
  using Builder = std::function<void(Engine&)>;
  void add(const std::string& name, Builder b) { builders_[name] = std::move(b); }
  bool has(const std::string& name) const { return builders_.count(name) != 0; }
  const Builder* find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
  }
  // Registered names in order (error messages list them).
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& [name, b] : builders_) out.push_back(name);
    return out;
  }

 private:
  std::map<std::string, Builder> builders_;
};

struct Scene {
  std::string name;
  int handle = 0;
};

// The common engine's static spelling, on the current engine.
namespace SceneManager {
void RegisterScene(const std::string& name, SceneRegistry::Builder builder);
// Loads at the end of this frame.
void LoadScene(const std::string& name);
// Loads on a later frame; the returned operation reports when it is done.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene GetActiveScene();
}  // namespace SceneManager

}  // namespace hr
