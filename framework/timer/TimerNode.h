#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Korvane::Game {

// One pending delayed call of Timer.
struct TimerNode {
  TimerNode(int id_, float delayTime_, std::function<void()> callback_, hr::Ref<hr::GameObject> target_,
            std::function<void()> onUpdate_)
      : id(id_),
        delayTime(delayTime_),
        callback(std::move(callback_)),
        onUpdate(std::move(onUpdate_)),
        target(std::move(target_)) {}

  int id;
  float delayTime;                 // remaining wait in game seconds
  std::function<void()> callback;  // once, when the wait is over
  std::function<void()> onUpdate;  // each frame of the wait
  hr::Ref<hr::GameObject> target;  // the owner; the call is dropped once it reads empty
};

}  // namespace Korvane::Game
