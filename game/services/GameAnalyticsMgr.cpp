/*
 * Awake settles which component is the instance, so that Start initialises analytics from that one
 * alone.
 */
#include "game/services/GameAnalyticsMgr.h"

#include "engine/services/AnalyticsService.h"
#include "game/services/KeepOne.h"

void GameAnalyticsMgr::Awake() { KeepOne(this, instance); }

void GameAnalyticsMgr::Start() {
  if (instance.get() != this) return;  // a copy on its way out
  hr::AnalyticsService::of(hr::Engine::current()).Initialize();
}
