#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/pool/GOPool.h"

namespace Korvane::Game {

// One pool per template, keyed by the template's name without "(Clone)"; hand-outs and
// returns are routed by object name, so pooled objects keep their template's name.
class GOPoolMgr {
 public:
  // Registers a pool for `source` unless its key already has one.
  void AddPool(hr::GameObject* source, hr::GameObject* parent = nullptr);
  // From the template's pool when it has one. Otherwise a plain engine clone (named with
  // "(Clone)", active when the template is), registering the pool for next time when asked.
  hr::GameObject* Instantiate(hr::GameObject* source, bool addToPoolIfMissing);
  // From the pool under `key`; `addToPoolIfMissing` has no effect (there is no template).
  hr::GameObject* Instantiate(const std::string& key, bool addToPoolIfMissing = false);
  // True when the object's pool took it back; anything else is destroyed through the engine.
  bool Destroy(hr::GameObject* go);
  // Forgets the template's pool; its holder and objects stay in the scene.
  void DestroyPool(hr::GameObject* source);
  // Destroys every pool (holders included), in registration order, and forgets them.
  void DestroyAllPools();

  // The registry in registration order. An entry may hold no pool; hand-outs through the
  // template then make a new one in its place.
  std::vector<std::pair<std::string, std::unique_ptr<GOPool>>> pools;

 protected:
  static std::string SanitizeName(const std::string& name);

 private:
  std::unique_ptr<GOPool>* find(const std::string& key);
};

}  // namespace Korvane::Game
