#pragma once
#include <mutex>

#include "engine/core/Object.h"
#include "framework/MonoSingleton.h"

namespace Korvane::Game {

// Scene singleton: `class Timer : public TMonoSingleton<Timer> { HR_COMPONENT(Timer) ... };`
// and reach it with Timer::S(). Bound lazily on first access, never at creation; the binding
// reads empty once its scene object is destroyed, so the next access binds again.
template <class T>
class TMonoSingleton : public MonoSingleton, public ISingleton {
 public:
  // The scene instance, found or created on demand; null only while the application quits.
  static T* S() {
    if (T* t = m_Instance.get()) return t;  // common path: no lock
    std::lock_guard<std::mutex> guard(s_lock);
    if (!m_Instance) m_Instance = hr::Ref<T>(MonoSingleton::CreateMonoSingleton<T>());
    return m_Instance.get();
  }

  void OnSingletonInit() override {}

 protected:
  TMonoSingleton() = default;

 private:
  static inline hr::Ref<T> m_Instance;
  static inline std::mutex s_lock;
};

}  // namespace Korvane::Game
