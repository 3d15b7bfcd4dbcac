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

// Scenes are built by code: each name maps to a builder that creates the scene's objects,
// or to the steps of one. An asynchronous load runs one step a frame while the current
// scene plays on (its operation's progress follows the steps, so a loading display can show
// it) and switches once the last step is done; any other load runs every step at once.
// Objects made by a step stay out of the running scene until the switch: not active, found,
// drawn or simulated, and not woken. A step makes new root objects, never children of the
// scene that is still running.
class SceneRegistry {
 public:
  using Builder = std::function<void(Engine&)>;
  using Steps = std::vector<Builder>;
  // Makes the steps of one load; each load gets fresh ones, so steps may share what they make.
  using Stager = std::function<Steps(Engine&)>;
  void add(const std::string& name, Builder b) {
    builders_[name] = [b = std::move(b)](Engine&) { return Steps{b}; };
  }
  void addSteps(const std::string& name, Stager s) { builders_[name] = std::move(s); }
  bool has(const std::string& name) const { return builders_.count(name) != 0; }
  const Stager* find(const std::string& name) const {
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
  std::map<std::string, Stager> builders_;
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
// Loads over later frames (a staged scene one step a frame); the returned operation reports
// the progress and when it is done.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene GetActiveScene();
}  // namespace SceneManager

}  // namespace hr
