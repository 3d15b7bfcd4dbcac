#include "framework/Timer.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Korvane::Game {

void Timer::OnSingletonInit() {
  timerNodeList.clear();
  timerNodeListDelList.clear();
  curId = 1;
  m_Initialised = true;
  ++m_Generation;
}

int Timer::DelayCall(float _time, std::function<void()> _call, hr::Ref<hr::GameObject> _target,
                     std::function<void()> onUpdate) {
  timerNodeList.emplace_back(curId, _time, std::move(_call), std::move(_target), std::move(onUpdate));
  return curId++;
}

void Timer::Stop(int index) { timerNodeListDelList.push_back(index); }

void Timer::StopAll() {
  timerNodeList.clear();
  timerNodeListDelList.clear();
  curId = 1;
  ++m_Generation;
}

void Timer::Update() {
  if (!m_Initialised) return;
  if (timerNodeList.empty()) {
    curId = 1;
    return;
  }

  // Removal pass, from the back, until the queue runs dry.
  for (int i = static_cast<int>(timerNodeList.size()) - 1; i >= 0 && !timerNodeListDelList.empty(); --i) {
    auto q = std::find(timerNodeListDelList.begin(), timerNodeListDelList.end(), timerNodeList[i].id);
    if (q != timerNodeListDelList.end()) {
      timerNodeList.erase(timerNodeList.begin() + i);
      timerNodeListDelList.erase(q);
    }
  }
  timerNodeListDelList.clear();

  // Countdown pass. Callbacks may append (counted down in this same pass), Stop (next step)
  // or StopAll (the pass ends after this node). The list may grow under a callback, so a
  // callback is moved out of its node while it runs rather than run in place.
  const float dt = hr::Time::deltaTime();
  for (size_t i = 0; i < timerNodeList.size(); ++i) {
    TimerNode& node = timerNodeList[i];
    const int id = node.id;
    if (!node.target) {
      timerNodeListDelList.push_back(id);
      continue;
    }
    node.delayTime -= dt;
    if (node.delayTime > 0) {
      if (node.onUpdate) {
        const unsigned gen = m_Generation;
        std::function<void()> fn = std::move(node.onUpdate);
        fn();
        if (gen == m_Generation && i < timerNodeList.size()) timerNodeList[i].onUpdate = std::move(fn);
      }
    } else {
      std::function<void()> fn = std::move(node.callback);  // runs at most once
      if (fn) fn();
      timerNodeListDelList.push_back(id);
    }
  }
}

}  // namespace Korvane::Game
