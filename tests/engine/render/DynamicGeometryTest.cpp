#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/graphics/Renderer.h"
#include "engine/render/detail/DynamicGeometry.h"

namespace {

using hr::DynamicGeometry;
using hr::Vector3;

// A camera at the origin looking down +Z, 960 pixels high with a 90 degree field of view.
DynamicGeometry::View view() {
  DynamicGeometry::View v;
  v.right = Vector3::right();
  v.up = Vector3::up();
  v.forward = Vector3::forward();
  v.screenHeight = 960.f;
  v.pixelsPerUnitAtOne = 480.f;
  return v;
}

// A marker over an opponent's head: readable down the road, faded and capped near the camera.
TEST(DynamicGeometrySprite, AMarkerFadesAndShrinksNearTheCamera) {
  hr::Engine engine;
  auto* s = hr::GameObject::Create("Marker")->AddComponent<hr::SpriteRenderer>();
  s->billboard = true;
  s->size = {1.f, 1.f};
  s->nearFadeStart = 8.f;
  s->nearFadeEnd = 4.f;
  s->maxScreenHeight = 0.07f;
  struct Case {
    float distance;
    float alpha;        // of the quad's colour; below 0: nothing drawn
    float screenShare;  // of its height on screen
  } cases[] = {
      {40.f, 1.f, 480.f / 40.f / 960.f},  // far: as it is
      {8.f, 1.f, 480.f / 8.f / 960.f},    // where the fade starts, still below the cap
      {6.f, 0.5f, 0.07f},                 // halfway through the fade, and capped
      {4.f, -1.f, 0.f},                   // gone
      {1.f, -1.f, 0.f},
  };
  for (const Case& c : cases) {
    s->transform()->set_position({0.f, 0.f, c.distance});
    DynamicGeometry g;
    g.addSprite(*s, view());
    if (c.alpha < 0.f) {
      EXPECT_TRUE(g.empty()) << "at " << c.distance;
      continue;
    }
    ASSERT_EQ(g.items.size(), 1u) << "at " << c.distance;
    ASSERT_FALSE(g.vertices.empty());
    float top = -1e9f, bottom = 1e9f;
    for (const auto& vx : g.vertices) top = std::max(top, vx.pos[1]), bottom = std::min(bottom, vx.pos[1]);
    EXPECT_NEAR((top - bottom) * 480.f / c.distance / 960.f, c.screenShare, 1e-4f) << "at " << c.distance;
    EXPECT_NEAR(g.vertices[0].color[3] / 255.f, c.alpha, 0.01f) << "at " << c.distance;
  }
}

TEST(DynamicGeometrySprite, WithoutFadeOrCapASpriteIsDrawnAsItIs) {
  hr::Engine engine;
  auto* s = hr::GameObject::Create("Sign")->AddComponent<hr::SpriteRenderer>();
  s->billboard = true;
  s->transform()->set_position({0.f, 0.f, 0.5f});
  DynamicGeometry g;
  g.addSprite(*s, view());
  ASSERT_EQ(g.items.size(), 1u);
  float top = -1e9f, bottom = 1e9f;
  for (const auto& vx : g.vertices) top = std::max(top, vx.pos[1]), bottom = std::min(bottom, vx.pos[1]);
  EXPECT_FLOAT_EQ(top - bottom, 1.f);
  EXPECT_EQ(g.vertices[0].color[3], 255);
}

}  // namespace
