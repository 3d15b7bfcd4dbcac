#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Starts the analytics SDK once per run, kept alive as FacebookSDKMgr is. The game sends it
// no events.
class GameAnalyticsMgr : public hr::Behaviour {
  HR_COMPONENT(GameAnalyticsMgr)

 public:
  static inline hr::Ref<GameAnalyticsMgr> instance;

  void Awake() override;
  void Start() override;
};
