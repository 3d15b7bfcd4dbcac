// Trigger volumes carried by character controllers (a racer's body volume) are paired and
// queried apart from the rest of the world; these pin that they meet everything the
// others do.
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

class CarriedTriggerTest : public PhysicsTest {
 protected:
  // A controller with a trigger sphere on a child object named `name` + "Body".
  CharacterController* racer(const std::string& name, Vector3 pos, float sphere = 0.7f) {
    CharacterController* cc = controller(name, pos, 0.5f, 1.6f);
    GameObject* body = GameObject::Create(name + "Body");
    body->transform()->SetParent(cc->transform(), false);
    auto* s = body->AddComponent<SphereCollider>();
    s->set_radius(sphere);
    s->set_isTrigger(true);
    listen(body);
    return cc;
  }
  GameObject* bodyOf(CharacterController* cc) { return cc->transform()->GetChild(0)->gameObject(); }
};

TEST_F(CarriedTriggerTest, MeetsStaticZonesOtherRacersTheirVolumesAndBodies) {
  listen(box("Zone", {0, 1, 10}, {4, 4, 1}, true));
  CharacterController* a = racer("A", {0, 1, 0});
  // Waiting further down the lane: B's capsule and volume, then a kinematic crate.
  CharacterController* b = racer("B", {0, 1, 20});
  GameObject* crate = box("Crate", {0, 1, 30}, {1, 1, 1});
  crate->AddComponent<Rigidbody>()->set_isKinematic(true);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({0, 1, 40});
  ball->AddComponent<SphereCollider>()->set_radius(0.5f);
  ball->AddComponent<Rigidbody>()->set_useGravity(false);
  listen(ball);
  a->gameObject()->AddComponent<StepDriver>()->step = [a] { a->transform()->Translate({0, 0, 0.25f}, true); };
  steps(200);  // 50 units: through all of them
  (void)b;
  for (const char* other : {"Zone", "B", "BBody", "Crate", "Ball"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(count("ABody", other, true), 1);
    EXPECT_EQ(count("ABody", other, false), 1);
  }
  EXPECT_EQ(count("Zone", "ABody", true), 1);
  EXPECT_EQ(count("BBody", "ABody", true), 1);  // both volumes carried: told to both once
  EXPECT_EQ(count("Ball", "ABody", true), 1);
  // A's own capsule never pairs with its own volume.
  EXPECT_EQ(count("ABody", "A", true), 0);
}

TEST_F(CarriedTriggerTest, ExactShapesDecideAndTheTouchEndsWithoutExitWhenDisabled) {
  listen(box("Zone", {0, 0, 0}, {2, 2, 2}, true));
  CharacterController* a = racer("A", {1.6f, 0, 1.6f}, 0.5f);  // box corners overlap, shapes do not
  steps(2);
  EXPECT_TRUE(events.empty());
  a->transform()->set_position({1.4f, 0, 0});
  steps(1);
  EXPECT_EQ(count("ABody", "Zone", true), 1);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 2u);  // the capsule touches too
  bodyOf(a)->GetComponent<SphereCollider>()->set_enabled(false);
  steps(1);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 1u);
  EXPECT_EQ(count("ABody", "Zone", false), 0);
  bodyOf(a)->GetComponent<SphereCollider>()->set_enabled(true);
  steps(1);
  EXPECT_EQ(count("ABody", "Zone", true), 2);
}

TEST_F(CarriedTriggerTest, StaysAVolumeWhenItsControllerIsDisabled) {
  CharacterController* a = racer("A", {0, 0, 0});
  CharacterController* b = racer("B", {0, 0, 1.2f});  // volumes overlap, capsules too
  steps(1);
  EXPECT_EQ(count("ABody", "BBody", true), 1);
  EXPECT_EQ(count("ABody", "B", true), 1);
  // A's volume is now plain scenery, as a zone is: B's capsule and volume still touch it.
  a->set_enabled(false);
  steps(1);
  EXPECT_EQ(count("ABody", "B", false), 0);
  EXPECT_EQ(count("ABody", "BBody", false), 0);
  b->transform()->set_position({0, 0, 10});
  steps(1);
  EXPECT_EQ(count("ABody", "B", false), 1);
  EXPECT_EQ(count("ABody", "BBody", false), 1);
  a->set_enabled(true);
  b->transform()->set_position({0, 0, 1.2f});
  steps(1);
  EXPECT_EQ(count("ABody", "BBody", true), 2);
  EXPECT_EQ(count("ABody", "B", true), 2);
}

TEST_F(CarriedTriggerTest, QueriesFindItShortAndLongAndHonourMaskAndTriggerChoice) {
  CharacterController* a = racer("A", {0, 0, 0});
  bodyOf(a)->set_layer(roadLayer);
  steps(1);
  const int road = LayerMask::GetMask("Road");
  RaycastHit hit;
  // A short ray is answered by the grid, a longer one by the strip of cells under it (its
  // box would span too many), a very long one by the fallback path.
  for (float from : {-5.f, -400.f, -5000.f}) {
    SCOPED_TRACE(from);
    ASSERT_TRUE(Physics::Raycast({0, 0, from}, {0, 0, 1}, hit, -from + 10.f, road));
    EXPECT_EQ(hit.collider->name(), "ABody");
    EXPECT_NEAR(hit.distance, -from - 0.7f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, from}, {0, 0, 1}, hit, -from + 10.f, road, QueryTriggerInteraction::Ignore));
    ASSERT_TRUE(Physics::Raycast({0, 0, from}, {0, 0, 1}, hit, -from + 10.f, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.collider->name(), "A");
    EXPECT_NEAR(hit.distance, -from - 0.5f, 1e-3f);
  }
  auto all = Physics::RaycastAll({0, 0, -50}, {0, 0, 1}, 100.f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->name(), "ABody");
  EXPECT_EQ(all[1].collider->name(), "A");
  EXPECT_TRUE(Physics::RaycastAll({0, 0, -50}, {0, 0, 1}, 100.f, road, QueryTriggerInteraction::Ignore).empty());

  auto near = Physics::OverlapSphere({0, 0, 1.f}, 0.4f, road);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->name(), "ABody");
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.f}, 0.4f, road, QueryTriggerInteraction::Ignore).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 2.f}, 0.2f, road).empty());
}

TEST_F(CarriedTriggerTest, ControllersBlockEachOtherOnLongMovesAndHoldUpFallingBodies) {
  CharacterController* a = racer("A", {0, 0, 0});
  racer("B", {0, 0, 200});
  a->Move({0, 0, 300});  // a sweep too long for the grid
  EXPECT_NEAR(a->transform()->position().z, 199.f, 0.05f);
  EXPECT_TRUE(HasFlag(a->collisionFlags(), CollisionFlags::Sides));

  // A ball dropped on a standing controller comes to rest on its head, however long it
  // fell and whatever came before.
  CharacterController* c = racer("C", {20, 0, 0});
  steps(40);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({20, 6, 0});
  ball->AddComponent<SphereCollider>()->set_radius(0.3f);
  ball->AddComponent<Rigidbody>();
  steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 0.8f + 0.3f, 0.1f);
  // Once the ball is gone the controller leaves the solver's world, and is still met.
  DestroyImmediate(ball);
  steps(40);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({20, 0, -5000}, {0, 0, 1}, hit, 6000.f, LayerMask::GetMask("Default"),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, c);
}

}  // namespace
}  // namespace hr::test
