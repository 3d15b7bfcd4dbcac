// Layers told to pass through each other: a controller goes through a body on such a layer,
// no trigger message passes between them, and everything else still meets it.
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

struct IgnoredLayers : PhysicsTest {
  const int wreck = LayerMask::AddLayer("WreckForTest");
  IgnoredLayers() { Physics::IgnoreLayerCollision(wreck, 0); }
  ~IgnoredLayers() override { Physics::IgnoreLayerCollision(wreck, 0, false); }

  // A dynamic ball resting on the ground at `z`, on `layer`.
  GameObject* ball(const std::string& name, float x, int layer) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position({x, 0.5f, 10});
    go->AddComponent<SphereCollider>()->set_radius(0.5f);
    go->AddComponent<Rigidbody>();
    return go;
  }
};

TEST_F(IgnoredLayers, AControllerPassesThroughABodyOnALayerItIgnoresOnly) {
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, wreck));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(wreck, wreck));
  box("Ground", {0, -0.5f, 0}, {100, 1, 400}, false, roadLayer);
  ball("Wreck", 0.f, wreck);
  ball("Crate", 10.f, 0);
  GameObject* onRoad = ball("Boulder", 20.f, wreck);
  steps(20);  // settled on the ground, which is on neither ignored layer
  EXPECT_NEAR(onRoad->transform()->position().y, 0.5f, 0.05f);
  for (float x : {0.f, 10.f}) {
    SCOPED_TRACE(x);
    CharacterController* cc = controller("Racer", {x, 1.f, 0});
    cc->gameObject()->AddComponent<StepDriver>()->step = [cc] { cc->Move({0, -0.04f, 0.5f}); };
    steps(60);
    float z = cc->transform()->position().z;
    if (x == 0.f)
      EXPECT_GT(z, 25.f) << "stopped by a body it ignores";
    else
      EXPECT_LT(z, 10.f) << "went through a body it meets";
    cc->gameObject()->SetActive(false);
  }
}

TEST_F(IgnoredLayers, NoTriggerMessagePassesBetweenIgnoredLayers) {
  listen(box("Zone", {0, 1, 10}, {4, 4, 1}, true));
  GameObject* seen = box("WreckZone", {10, 1, 10}, {4, 4, 1}, true, wreck);
  listen(seen);
  for (float x : {0.f, 10.f}) {
    CharacterController* cc = controller("Racer" + std::to_string(static_cast<int>(x)), {x, 1.f, 0});
    cc->gameObject()->AddComponent<StepDriver>()->step = [cc] { cc->transform()->Translate({0, 0, 0.5f}, true); };
  }
  steps(60);
  EXPECT_EQ(count("Zone", "Racer0", true), 1);
  EXPECT_EQ(count("WreckZone", "Racer10", true), 0);
}

}  // namespace
}  // namespace hr::test
