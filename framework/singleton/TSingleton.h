#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/singleton/ISingleton.h"

namespace Korvane::Game {

// Plain (non-scene) singleton: `class EventSystem : public TSingleton<EventSystem>`, reached
// with EventSystem::S(). Created on first access and kept for the whole run.
template <class T>
class TSingleton : public ISingleton {
 public:
  TSingleton() = default;

  static T* S() {
    if (T* t = m_Instance.load(std::memory_order_acquire)) return t;  // common path: no lock
    std::lock_guard<std::mutex> guard(s_lock);
    if (!m_Instance.load(std::memory_order_relaxed)) {
      T* t = adopt(std::make_unique<T>());
      m_Instance.store(t, std::memory_order_release);
      t->OnSingletonInit();
    }
    return m_Instance.load(std::memory_order_acquire);
  }

  // Replaces the instance with a fresh one. The previous instance stops being the singleton
  // but is kept alive until exit, so a pointer taken earlier (say, by a caller in the middle
  // of using it) never dangles.
  static T* ResetInstance() {
    T* t = adopt(std::make_unique<T>());
    m_Instance.store(t, std::memory_order_release);
    t->OnSingletonInit();
    return t;
  }

  void OnSingletonInit() override {}

 private:
  static T* adopt(std::unique_ptr<T> t) {
    std::lock_guard<std::mutex> guard(s_ownedLock);
    s_owned.push_back(std::move(t));
    return s_owned.back().get();
  }

  static inline std::atomic<T*> m_Instance{nullptr};
  static inline std::mutex s_lock;
  static inline std::mutex s_ownedLock;
  static inline std::vector<std::unique_ptr<T>> s_owned;
};

}  // namespace Korvane::Game
