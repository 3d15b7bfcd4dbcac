#pragma once
#include <gtest/gtest.h>

#include "content/scene/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

// A headless engine with the modules the race needs, on the race scene.
struct RaceScene : ::testing::Test {
  hr::Engine engine;
  RaceScene() {
    hr::PhysicsWorld::of(engine);
    hr::TweenModule::Of(engine);
    engine.addModule<hr::UiModule>(engine);
    RegisterGameScenes(engine);
    engine.loadSceneNow("MainScene");
  }
  // Screen point at the middle of an element.
  static hr::Vector2 centreOf(hr::Component* c) {
    auto* rt = dynamic_cast<hr::RectTransform*>(c->transform());
    auto k = rt->worldCorners();
    return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
  }
  // A finger down and up again at a screen point, a frame apart, as a person taps.
  void tap(hr::Vector2 at) {
    engine.input().push({hr::PointerEvent::Down, true, 0, at});
    engine.frame(1.0 / 60.0);
    engine.input().push({hr::PointerEvent::Up, true, 0, at});
    engine.frame(1.0 / 60.0);
  }
};
