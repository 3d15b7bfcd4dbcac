/*
 * Routes hand-outs and returns to pools by cleaned object name, so "Coin" and "Coin(Clone)" share
 * one pool. Lookup is a linear search of the registry, whose order also sets the order of
 * destruction.
 */
#include "framework/pool/GOPoolMgr.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace Korvane::Game {

std::string GOPoolMgr::SanitizeName(const std::string& name) { return StripCloneSuffix(name); }

// The result points into the vector, so do not hold it across a call that adds or removes pools.
std::unique_ptr<GOPool>* GOPoolMgr::find(const std::string& key) {
  for (auto& [k, pool] : pools)
    if (k == key) return &pool;
  return nullptr;
}

void GOPoolMgr::AddPool(hr::GameObject* source, hr::GameObject* parent) {
  if (!source) return;
  std::string key = SanitizeName(source->name());
  if (find(key)) return;
  pools.emplace_back(std::move(key), std::make_unique<GOPool>(source, parent));
}

hr::GameObject* GOPoolMgr::Instantiate(hr::GameObject* source, bool addToPoolIfMissing) {
  if (!source) return nullptr;
  if (std::unique_ptr<GOPool>* pool = find(SanitizeName(source->name()))) {
    if (!*pool) *pool = std::make_unique<GOPool>(source, nullptr);
    return (*pool)->Instantiate();
  }
  // The new pool does not know the plain clone returned below, so Destroy will later destroy that
  // clone instead of parking it.
  if (addToPoolIfMissing) AddPool(source, nullptr);
  return hr::Instantiate(source);
}

hr::GameObject* GOPoolMgr::Instantiate(const std::string& key, bool /*addToPoolIfMissing*/) {
  if (key.empty()) return nullptr;
  std::unique_ptr<GOPool>* pool = find(key);
  if (!pool || !*pool) return nullptr;
  return (*pool)->Instantiate();
}

bool GOPoolMgr::Destroy(hr::GameObject* go) {
  if (!go) return false;
  std::unique_ptr<GOPool>* pool = find(SanitizeName(go->name()));
  // The name only selects the pool; the pool then checks the pointer. A renamed object can miss
  // its pool and be destroyed.
  if (pool && *pool && (*pool)->Destroy(go)) return true;
  hr::Destroy(go);
  return false;
}

void GOPoolMgr::DestroyPool(hr::GameObject* source) {
  if (!source) return;
  const std::string key = SanitizeName(source->name());
  std::erase_if(pools, [&](const auto& entry) { return entry.first == key; });
}

void GOPoolMgr::DestroyAllPools() {
  for (auto& [key, pool] : pools)
    if (pool) pool->DestroyPool();
  pools.clear();
}

}  // namespace Korvane::Game
