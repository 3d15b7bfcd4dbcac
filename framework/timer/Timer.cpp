#include "framework/timer/Timer.h"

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
  // or StopAll (the pass ends after this node). The list may grow, and so move, under a
  // callback, so each callback runs from outside its node and is put back afterwards
  // (also when it throws), unless the list was replaced meanwhile.
  const float dt = hr::Time::deltaTime();
  for (size_t i = 0; i < timerNodeList.size(); ++i) {
    TimerNode& node = timerNodeList[i];
    const int id = node.id;
    if (!node.target) {
      timerNodeListDelList.push_back(id);
      continue;
    }
    node.delayTime -= dt;
    const bool waiting = node.delayTime > 0;
    if (waiting) {
      runInPlaceOf(i, &TimerNode::onUpdate);
    } else {
      runInPlaceOf(i, &TimerNode::callback);
      timerNodeListDelList.push_back(id);
    }
  }
}

void Timer::runInPlaceOf(size_t index, std::function<void()> TimerNode::*slot) {
  std::function<void()>& held = timerNodeList[index].*slot;
  if (!held) return;
  struct PutBack {
    Timer& timer;
    size_t index;
    std::function<void()> TimerNode::*slot;
    unsigned gen;
    std::function<void()> fn;
    ~PutBack() {
      if (gen == timer.m_Generation && index < timer.timerNodeList.size())
        timer.timerNodeList[index].*slot = std::move(fn);
    }
  } guard{*this, index, slot, m_Generation, std::move(held)};
  guard.fn();
}

}  // namespace Korvane::Game
