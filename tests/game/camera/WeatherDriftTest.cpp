#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/camera/WeatherDrift.h"

namespace {

// Flakes drift and wrap inside the box while frames are drawn; headless they stay put.
TEST(WeatherDrift, FlakesDriftAndWrapOnlyWhileFramesAreDrawn) {
  for (bool drawing : {false, true}) {
    SCOPED_TRACE(drawing ? "drawing" : "headless");
    hr::Engine engine;
    engine.setDrawing(drawing);
    hr::GameObject* box = hr::GameObject::Create("Weather");
    auto* drift = box->AddComponent<WeatherDrift>();
    drift->velocity = {0.f, -6.f, 0.f};
    drift->halfExtents = {5.f, 5.f, 5.f};
    hr::GameObject* flake = hr::GameObject::Create("Flake");
    flake->transform()->SetParent(box->transform(), false);
    flake->transform()->set_localPosition({1.f, -4.f, 2.f});
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60.0);  // half a second: 3 units down
    hr::Vector3 p = flake->transform()->localPosition();
    if (drawing) {
      EXPECT_NEAR(p.y, 3.f, 1e-3f);  // -4 - 3 = -7 wraps to the top: 3
    } else {
      EXPECT_FLOAT_EQ(p.y, -4.f);
    }
    EXPECT_FLOAT_EQ(p.x, 1.f);
    EXPECT_FLOAT_EQ(p.z, 2.f);
  }
}

}  // namespace
