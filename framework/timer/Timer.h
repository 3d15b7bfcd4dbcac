#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/singleton/TMonoSingleton.h"
#include "framework/timer/TimerNode.h"

namespace Korvane::Game {

// Delayed calls in scaled game time, run from this component's Update on the main thread.
// Each call belongs to an owner object and is dropped silently once the owner is destroyed,
// so a component can schedule work on itself without cancelling it in OnDestroy.
//   int id = Timer::S()->DelayCall(1.5f, [this] { Hide(); }, gameObject());
// Ids are unique only among calls pending at the same time (they restart at 1 whenever the
// list runs empty).
class Timer : public TMonoSingleton<Timer> {
  HR_COMPONENT(Timer)

 public:
  int DelayCall(float _time, std::function<void()> _call, hr::Ref<hr::GameObject> _target,
                std::function<void()> onUpdate = {});
  // Queues the call for removal at the next step; it never runs after that.
  void Stop(int index);
  // Drops every pending call at once.
  void StopAll();
  // Starts a fresh, empty list (pending calls of an earlier binding are dropped).
  void OnSingletonInit() override;

  void Update() override;

  std::vector<TimerNode> timerNodeList;
  std::vector<int> timerNodeListDelList;
  int curId = 1;

 private:
  void runInPlaceOf(size_t index, std::function<void()> TimerNode::*slot);

  bool m_Initialised = false;  // the step does nothing until the first OnSingletonInit
  unsigned m_Generation = 0;   // bumped whenever the list is replaced, to spot it mid-pass
};

}  // namespace Korvane::Game
