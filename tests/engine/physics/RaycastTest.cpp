/*
 * Casts rays and a sphere against boxes lined up on the +Z axis and checks which collider answers,
 * at what distance and with which transform. SetUp places the boxes for every test; the tests then
 * vary the mask, the range, the trigger rule or the scene itself. Some changes are queried at
 * once, others after a fixed step.
 */
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

class RaycastTest : public PhysicsTest {
 protected:
  // Seen from the origin, the front faces lie at z 0.9 (Hidden), 1.5 (Zone), 4 (Near) and 9
  // (Ground): centre minus half the depth.
  void SetUp() override {
    box("Near", {0, 0, 5}, {2, 2, 2});
    box("Ground", {0, 0, 10}, {2, 2, 2}, false, roadLayer);
    box("Zone", {0, 0, 2}, {2, 2, 1}, true);
    box("Hidden", {0, 0, 1}, {2, 2, 0.2f}, false, Physics::kIgnoreRaycastLayer);
  }
};

TEST_F(RaycastTest, NearestHitHonoursMaskAndTriggers) {
  struct Case {
    const char* what;
    int mask;
    QueryTriggerInteraction q;
    const char* expect;
    float distance;
  } cases[] = {
      {"default mask hits the trigger first", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
       "Zone", 1.5f},
      {"triggers ignored", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Near", 4.f},
      {"road mask skips everything else", LayerMask::GetMask("Road"), QueryTriggerInteraction::UseGlobal, "Ground",
       9.f},
      {"all layers include Ignore Raycast", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Hidden", 0.9f},
      {"empty mask hits nothing", 0, QueryTriggerInteraction::UseGlobal, nullptr, 0.f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, c.mask, c.q);
    ASSERT_EQ(got, c.expect != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.collider->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // None of these boxes has a Rigidbody, so the hit reports the collider's own transform.
    EXPECT_EQ(hit.transform, hit.collider->transform());
  }
}

TEST_F(RaycastTest, MaxDistanceAndDegenerateRays) {
  // Ground's front face is at 9: a range of 1 falls short and 9.5 reaches it.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.f, LayerMask::GetMask("Road")));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 9.5f, LayerMask::GetMask("Road")));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.f));
  // An unnormalised direction still measures distance in world units.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit, 100.f, LayerMask::GetMask("Road")));
  // The answer is 9 rather than 9 / 7, the multiple of the raw direction.
  EXPECT_NEAR(hit.distance, 9.f, 1e-3f);
}

TEST_F(RaycastTest, HitTransformIsTheBodyOfACompoundChild) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->set_position({5, 0, 0});
  car->AddComponent<Rigidbody>()->set_isKinematic(true);
  GameObject* side = box("Side", {5, 0, 0}, {1, 1, 1});
  // The world pose must survive reparenting: read as a local offset, x = 5 would put the box at
  // 10, away from the ray.
  side->transform()->SetParent(car->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Side");
  EXPECT_EQ(hit.transform, car->transform());
  EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
}

TEST_F(RaycastTest, RaycastAllAndOverlapSphere) {
  auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.f);
  // Hidden is left out by the default mask, while the trigger Zone counts. The checks below also
  // require nearest first.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Zone");
  EXPECT_EQ(all[1].collider->name(), "Near");
  EXPECT_EQ(all[2].collider->name(), "Ground");

  // The sphere covers z 2.7 to 4.3, so it reaches Near at 4 but misses Zone, which ends at 2.5.
  auto near = Physics::OverlapSphere({0, 0, 3.5f}, 0.8f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->name(), "Near");
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 0.8f, LayerMask::GetMask("Road")).size(), 0u);
}

TEST_F(RaycastTest, DisabledDestroyedAndMovedColliders) {
  GameObject* near = GameObject::Find("Near");
  near->GetComponent<BoxCollider>()->set_enabled(false);
  RaycastHit hit;
  // No step runs in between: disabling must take effect for the very next query.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->name(), "Ground");
  near->GetComponent<BoxCollider>()->set_enabled(true);
  // Moved by game code: the world sees it after the next step.
  near->transform()->set_position({0, 0, 7});
  engine.fixedStep();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 6.f, 1e-3f);
  DestroyImmediate(near);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->name(), "Ground");
}

TEST_F(RaycastTest, ScaleAndCentreApplyToShapes) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->set_localScale({2, 2, 2});
  parent->transform()->set_position({0, 0, -20});
  GameObject* ball = GameObject::Create("Ball");
  // Passing false keeps the local pose, so the ball sits on its parent and inherits the scale of
  // 2.
  ball->transform()->SetParent(parent->transform(), false);
  auto* s = ball->AddComponent<SphereCollider>();
  s->set_radius(1.f);
  s->set_center({0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -30}, {0, 0, 1}, hit));
  // Centre at z = -20 + 2, radius 2.
  EXPECT_NEAR(hit.point.z, -20.f, 1e-3f);
  parent->transform()->set_localScale({1, 1, 1});
  engine.fixedStep();
  ASSERT_TRUE(Physics::Raycast({0, 0, -30}, {0, 0, 1}, hit));
  // Centre -20 + 1 and radius 1 give the same front point as before, so only the bounds, 2 wide
  // instead of 4, show the new scale.
  EXPECT_NEAR(hit.point.z, -20.f, 1e-3f);
  EXPECT_NEAR(s->bounds().size().x, 2.f, 0.1f);
}

}  // namespace
}  // namespace hr::test
