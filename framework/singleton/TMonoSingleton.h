#pragma once
#include <mutex>

#include "engine/core/Object.h"
#include "framework/singleton/MonoSingleton.h"

namespace Korvane::Game {

// Scene singleton: `class Timer : public TMonoSingleton<Timer> { HR_COMPONENT(Timer) ... };`
// and reach it with Timer::S(). Bound lazily on first access, never at creation; the binding
// reads empty once its scene object is destroyed, so the next access binds again.
template <class T>
class TMonoSingleton : public MonoSingleton, public ISingleton {
 public:
  // The scene instance, found or created on demand; null only while the application quits.
  // An access from inside the creation (the new component's Awake, or OnSingletonInit)
  // finds the component being bound; the lock is re-entrant for that.
  static T* S() {
    if (T* t = m_Instance.get()) return t;  // common path: no lock
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (m_Instance) return m_Instance.get();
    if (s_creating) return hr::Engine::current().findObjectOfType<T>();
    s_creating = true;
    struct Done {
      ~Done() { s_creating = false; }  // also when creation fails
    } done;
    m_Instance = hr::Ref<T>(MonoSingleton::CreateMonoSingleton<T>());
    return m_Instance.get();
  }

  void OnSingletonInit() override {}

 protected:
  TMonoSingleton() = default;

 private:
  static inline hr::Ref<T> m_Instance;
  static inline std::recursive_mutex s_lock;
  static inline bool s_creating = false;  // read and written under s_lock only
};

}  // namespace Korvane::Game
