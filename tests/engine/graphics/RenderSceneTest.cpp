#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderScene.h"
#include "engine/graphics/Renderer.h"

namespace hr {
namespace {

bool listed(const RenderScene& s, MeshRenderer* r) {
  const auto& v = s.meshes().items();
  return std::count(v.begin(), v.end(), r) == 1;
}

MeshRenderer* drawn(const char* name) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<MeshFilter>()->mesh = Mesh::Cube();
  return go->AddComponent<MeshRenderer>();
}

// A renderer is listed exactly while it is enabled on an active object, whichever way it
// comes and goes; those that stay are untouched by the others leaving.
TEST(RenderScene, RenderersAreListedExactlyWhileEnabledOnAnActiveObject) {
  Engine engine;
  MeshRenderer* a = drawn("A");
  MeshRenderer* b = drawn("B");
  MeshRenderer* c = drawn("C");
  RenderScene& scene = RenderScene::of(engine);
  EXPECT_EQ(scene.meshes().size(), 3u);

  a->set_enabled(false);
  EXPECT_FALSE(listed(scene, a));
  EXPECT_TRUE(listed(scene, b) && listed(scene, c));
  a->set_enabled(true);
  b->gameObject()->SetActive(false);
  EXPECT_TRUE(listed(scene, a) && listed(scene, c));
  EXPECT_FALSE(listed(scene, b));
  b->gameObject()->SetActive(true);
  engine.destroyImmediate(c->gameObject());
  EXPECT_EQ(scene.meshes().size(), 2u);
  EXPECT_TRUE(listed(scene, a) && listed(scene, b));
  engine.destroy(a);
  engine.frame(0.02);  // destruction waits for the end of the frame
  EXPECT_EQ(scene.meshes().items(), std::vector<MeshRenderer*>{b});

  // A template is never drawn; each copy made of it is.
  MeshRenderer* t = drawn("Template");
  engine.makeTemplate(t->gameObject(), "T");
  EXPECT_FALSE(listed(scene, t));
  GameObject* copy = Instantiate(t->gameObject());
  EXPECT_TRUE(listed(scene, copy->GetComponent<MeshRenderer>()));
  EXPECT_EQ(scene.meshes().size(), 2u);
}

// In the editor the game waits, but what it draws is drawn: the drawables join as in the game.
TEST(RenderScene, TheEditorDrawsTheScene) {
  Engine engine;
  engine.setEditMode(true);
  MeshRenderer* r = drawn("Rock");
  Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->gameObject()->set_tag("MainCamera");
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
  RenderScene& scene = RenderScene::of(engine);
  EXPECT_TRUE(listed(scene, r));
  EXPECT_EQ(scene.mainCamera(), cam);
  EXPECT_EQ(scene.light(), sun);
}

// The first light and the first look enabled are the scene's; the next take over when they go.
TEST(RenderScene, TheFirstLightAndLookCount) {
  Engine engine;
  RenderScene& scene = RenderScene::of(engine);
  EXPECT_EQ(scene.light(), nullptr);
  EXPECT_EQ(scene.look(), nullptr);
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
  Light* moon = GameObject::Create("Moon")->AddComponent<Light>();
  RenderSettings* look = sun->gameObject()->AddComponent<RenderSettings>();
  EXPECT_EQ(scene.light(), sun);
  EXPECT_EQ(scene.look(), look);
  sun->gameObject()->SetActive(false);
  EXPECT_EQ(scene.light(), moon);
  EXPECT_EQ(scene.look(), nullptr);
  sun->gameObject()->SetActive(true);
  EXPECT_EQ(scene.light(), moon);  // back, but behind the one that stayed
}

}  // namespace
}  // namespace hr
