#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graphics/Camera.h"

namespace hr {
namespace {

Camera* camera(const char* name, const char* tag = "MainCamera") {
  GameObject* go = GameObject::Create(name);
  go->set_tag(tag);
  return go->AddComponent<Camera>();
}

// The main camera is looked up once and kept while it qualifies; the moment it no longer
// does (disabled, switched off, untagged, destroyed) the next one takes over.
TEST(CameraMain, FollowsTheCameraThatQualifies) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  camera("Side", "Untagged");
  Camera* a = camera("A");
  Camera* b = camera("B");
  EXPECT_EQ(Camera::main(), a);
  a->set_enabled(false);
  EXPECT_EQ(Camera::main(), b);
  a->set_enabled(true);
  EXPECT_EQ(Camera::main(), b);  // kept while it qualifies
  b->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
  a->gameObject()->set_tag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), b);
  engine.destroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  {
    Engine other;  // another engine never sees the first one's camera
    EXPECT_EQ(Camera::main(), nullptr);
  }
}

}  // namespace
}  // namespace hr
