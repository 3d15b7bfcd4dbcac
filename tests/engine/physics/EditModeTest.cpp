#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

struct Counting : hr::Behaviour {
  HR_COMPONENT(Counting)
 public:
  int awake = 0, enable = 0, start = 0, update = 0, fixed = 0;
  void Awake() override { ++awake; }
  void OnEnable() override { ++enable; }
  void Start() override { ++start; }
  void Update() override { ++update; }
  void FixedUpdate() override { ++fixed; }
};

// In the editor the scene is shown and edited but the game does not run: its behaviours
// neither wake nor update, while the engine's own parts (colliders for the editor's ray
// casts) work as in the game.
TEST(EditMode, TheGameWaitsWhileTheEnginesOwnPartsWork) {
  hr::Engine engine;
  EXPECT_TRUE(hr::Application::isPlaying());
  engine.setEditMode(true);
  EXPECT_FALSE(hr::Application::isPlaying());
  hr::GameObject* go = engine.createObject("Thing");
  go->set_layer(hr::LayerMask::NameToLayer("Road"));
  auto* c = go->AddComponent<Counting>();
  go->AddComponent<hr::BoxCollider>()->set_size({10, 1, 10});
  go->SetActive(false);
  go->SetActive(true);
  for (int i = 0; i < 5; ++i) engine.frame(0.05);
  EXPECT_EQ(c->awake + c->enable + c->start + c->update + c->fixed, 0);
  EXPECT_EQ(engine.physicsSteps(), 0);
  hr::RaycastHit hit;
  EXPECT_TRUE(hr::Physics::Raycast({0, 10, 0}, hr::Vector3::down(), hit, 100, hr::LayerMask::GetMask({"Road"})));

  // Back to playing, a behaviour made now runs as ever.
  engine.setEditMode(false);
  auto* later = engine.createObject("Later")->AddComponent<Counting>();
  engine.frame(0.05);
  EXPECT_EQ(later->awake, 1);
  EXPECT_EQ(later->start, 1);
  EXPECT_EQ(later->update, 1);
}

}  // namespace
