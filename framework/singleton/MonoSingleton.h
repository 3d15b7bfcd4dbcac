#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Engine.h"
#include "framework/singleton/ISingleton.h"

namespace Korvane::Game {

// Base of scene singletons. Holds the quit flag shared by all of them and the lookup that
// binds a scene instance on first access.
class MonoSingleton : public hr::Behaviour {
 public:
  // Once set, scene singletons are neither found nor created (S returns null).
  static bool isApplicationQuit() { return m_IsApplicationQuit; }
  static void set_isApplicationQuit(bool quit) { m_IsApplicationQuit = quit; }

  // Finds the first active K in the loaded scenes, or creates a persistent "_K" object
  // carrying a new K; then runs its OnSingletonInit. Null while the application quits.
  template <class K>
  static K* CreateMonoSingleton();

  // "Korvane::Game::Timer" -> "Timer".
  static std::string SimpleClassName(std::string_view typeName) {
    auto p = typeName.rfind("::");
    return std::string(p == std::string_view::npos ? typeName : typeName.substr(p + 2));
  }

 private:
  static inline bool m_IsApplicationQuit = false;
};

template <class K>
K* MonoSingleton::CreateMonoSingleton() {
  static_assert(std::is_base_of_v<hr::Component, K> && std::is_base_of_v<ISingleton, K>,
                "K must be a component implementing ISingleton");
  if (m_IsApplicationQuit) return nullptr;
  hr::Engine& engine = hr::Engine::current();
  K* instance = engine.findObjectOfType<K>();
  if (!instance) {
    hr::GameObject* go = engine.createObject("_" + SimpleClassName(K::kTypeName));
    engine.dontDestroyOnLoad(go);
    // Its Awake runs here, before the init below, also in the middle of a scene build
    // (which would hold it back until the build ends).
    engine.beginBuild();
    instance = go->AddComponent<K>();
    hr::Ref<K> added(instance);
    if constexpr (std::is_base_of_v<hr::Behaviour, K>) engine.awakeNow(instance);
    engine.endBuild();
    if (!added) return nullptr;  // its Awake destroyed it
  }
  static_cast<ISingleton*>(instance)->OnSingletonInit();
  return instance;
}

}  // namespace Korvane::Game
