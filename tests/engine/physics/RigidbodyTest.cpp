/*
 * Checks how rigid bodies fall, take pushes and explosions, rest, sleep and lose their body,
 * against values worked out by hand. A test builds a small scene, changes a body, runs fixed steps
 * of 0.02 s and then reads velocity and transform, because the result is expected after the step
 * and not at the call. Rounds of a loop share one world, so a round destroys what it made before
 * the next begins.
 */
#include "PhysicsFixture.h"

namespace hr::test {
namespace {

class RigidbodyTest : public PhysicsTest {
 protected:
  // Gravity is off so that a measured velocity comes from the test's own push. The default mass of
  // 2 is built into the values ForceModes expects.
  Rigidbody* ball(const std::string& name, Vector3 pos, float mass = 2.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    go->AddComponent<SphereCollider>()->set_radius(0.25f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->set_mass(mass);
    rb->set_useGravity(false);
    return rb;
  }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesBackItsPose) {
  GameObject* go = box("Crate", {0, 10, 0}, {1, 1, 1});
  auto* rb = go->AddComponent<Rigidbody>();
  steps(50);  // one second
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
  // The exact drop is 4.905. Stepping velocity first and position second would give 9.81 * 0.02 *
  // 0.02 * (1 + ... + 50), about 5.0, so the tolerance has to admit that difference.
  EXPECT_NEAR(go->transform()->position().y, 10.f - 0.5f * 9.81f, 0.15f);
  Physics::set_gravity({0, 0, 0});
  // Replaces the whole velocity, so the speed gained in the fall goes too and one second at 1
  // unit/s ends at x = 1.
  rb->set_velocity({1, 0, 0});
  steps(50);
  EXPECT_NEAR(go->transform()->position().x, 1.f, 0.02f);
}

TEST_F(RigidbodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    // Works out as 0.1, 0.2, 5 and 10: only the first and third divide by mass, only the first two
    // scale with the step.
    float expectVelocity;  // after one step, mass 2, push of 10, dt 0.02
  } cases[] = {
      {ForceMode::Force, 10.f / 2.f * 0.02f},
      {ForceMode::Acceleration, 10.f * 0.02f},
      {ForceMode::Impulse, 10.f / 2.f},
      {ForceMode::VelocityChange, 10.f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody* rb = ball("Ball", {0, 0, 0});
    rb->AddForce({10, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectVelocity, 1e-3f);
    // Forces last one step only.
    steps(1);
    // A push still acting would read 0.2 here for Force. Drag would show as well, since 10 may
    // lose no more than 0.001.
    EXPECT_NEAR(rb->velocity().x, c.expectVelocity, 1e-3f);
    // The next case puts its ball at the same spot, where a leftover one would overlap it.
    DestroyImmediate(rb->gameObject());
  }
}

TEST_F(RigidbodyTest, ExplosionFallsOffLinearlyAndLiftsWithTheModifier) {
  const float force = 1000.f, radius = 20.f, mass = 2.f, dt = 0.02f;
  struct Case {
    Vector3 pos;
    float upwards;
    // Fall-off is 1 - distance / radius: at 5 of 20 it is 0.75, so 1000 * 0.75 / 2 * 0.02 = 7.5.
    // In the raised case, measuring from the lowered centre would give about 2.9 instead of 5.
    float expectSpeed;
    Vector3 expectDir;
  } cases[] = {
      {{5, 0, 0}, 0.f, force * 0.75f / mass * dt, {1, 0, 0}},
      {{10, 0, 0}, 0.f, force * 0.5f / mass * dt, {1, 0, 0}},
      {{0, 0, -15}, 0.f, force * 0.25f / mass * dt, {0, 0, -1}},
      {{25, 0, 0}, 0.f, 0.f, {0, 0, 0}},
      // Centre lowered by 10: the push leans 45 degrees up; fall-off still from the centre.
      {{10, 0, 0}, 10.f, force * 0.5f / mass * dt, Vector3(1, 1, 0).normalized()},
  };
  for (auto& c : cases) {
    // The sum is only a label that differs between cases: 5, 10, -15, 25 and 20.
    SCOPED_TRACE(c.pos.x + c.pos.z + c.upwards);
    Rigidbody* rb = ball("Part", c.pos, mass);
    rb->AddExplosionForce(force, {0, 0, 0}, radius, c.upwards);
    steps(1);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.magnitude(), c.expectSpeed, 1e-3f);
    // Beyond the radius the velocity is zero and has no direction to compare.
    if (c.expectSpeed > 0) {
      EXPECT_NEAR(Vector3::Dot(v.normalized(), c.expectDir), 1.f, 1e-4f);
    }
    DestroyImmediate(rb->gameObject());
  }
  // A kinematic body ignores explosions.
  Rigidbody* k = ball("Kinematic", {5, 0, 0});
  k->set_isKinematic(true);
  k->AddExplosionForce(force, {0, 0, 0}, radius, 0.f);
  steps(1);
  EXPECT_NEAR(k->transform()->position().x, 5.f, 1e-5f);
}

TEST_F(RigidbodyTest, RagdollPartTurnedDynamicLeavesItsParentAndRestsOnTheRoad) {
  RoadPath path;
  road(path, 40, 3.f, 0.f, 0.f, 0.f);  // straight and flat
  GameObject* racer = GameObject::Create("Racer");
  racer->transform()->set_position({0, 1, 0});
  GameObject* part = box("Arm", {0, 1.5f, 0}, {0.4f, 0.4f, 0.4f}, true);
  part->transform()->SetParent(racer->transform());
  auto* rb = part->AddComponent<Rigidbody>();
  rb->set_isKinematic(true);
  racer->AddComponent<StepDriver>()->step = [racer] { racer->transform()->Translate({0, 0, 0.2f}); };
  steps(10);
  // Kinematic: rides along with the racer.
  EXPECT_NEAR(part->transform()->position().z, 2.f, 1e-4f);
  EXPECT_NEAR(part->transform()->position().y, 1.5f, 1e-4f);

  // Both switches change before the next step: a dynamic part that was still a trigger would have
  // nothing to hold it up on the road.
  rb->set_isKinematic(false);
  part->GetComponent<BoxCollider>()->set_isTrigger(false);
  steps(200);
  Vector3 p = part->transform()->position();
  // The racer went on 40 more units; the part stayed behind on the road surface (y = 0).
  EXPECT_NEAR(racer->transform()->position().z, 42.f, 1e-3f);
  EXPECT_LT(p.z, 4.f);
  // Half of the 0.4 box, so it lies flat on one face.
  EXPECT_NEAR(p.y, 0.2f, 0.03f);
  EXPECT_LT(rb->velocity().magnitude(), 0.05f);
  // The link in the hierarchy stays; only the pose stops following the parent.
  EXPECT_EQ(part->transform()->parent(), racer->transform());
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
  Physics::set_gravity({0, 0, 0});
  GameObject* pusher = box("Pusher", {0, 0, 0}, {1, 1, 1});
  pusher->AddComponent<Rigidbody>()->set_isKinematic(true);
  Rigidbody* target = ball("Target", {1.5f, 0, 0});
  // Moves 5 units/s through the transform alone. The gap of 0.75 closes in about 8 steps, and
  // after 30 the front face is at 3.5, so a ball that was not pushed would still be at 1.5.
  pusher->AddComponent<StepDriver>()->step = [pusher] { pusher->transform()->Translate({0.1f, 0, 0}); };
  steps(30);
  EXPECT_GT(target->transform()->position().x, 3.f);
  EXPECT_GT(target->velocity().x, 0.5f);
}

// Races run back to back in one world: a scene built again must tumble exactly as it did the
// first time, whatever the broadphase went through before.
TEST_F(RigidbodyTest, ASceneBuiltAgainInTheSameWorldTumblesTheSame) {
  // Returns plain positions, read before the objects are destroyed, so nothing of one pile is left
  // standing in the next.
  auto pile = [this] {
    std::vector<GameObject*> made{box("Floor", {0, -0.5f, 0}, {20, 1, 20})};
    std::vector<Vector3> out;
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 24; ++i) {
      // Unit crates 1.1 apart start without touching. The sideways offsets and the turn make the
      // stack topple, giving many contacts whose order could change the outcome.
      GameObject* go =
          box("Crate",
              {0.3f * static_cast<float>(i % 3), 0.6f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 4)},
              {1, 1, 1});
      go->transform()->set_rotation(Quaternion::Euler(0.f, 7.f * static_cast<float>(i), 0.f));
      crates.push_back(go->AddComponent<Rigidbody>());
      made.push_back(go);
    }
    steps(150);
    for (Rigidbody* rb : crates) out.push_back(rb->transform()->position());
    for (GameObject* go : made) DestroyImmediate(go);
    return out;
  };
  const std::vector<Vector3> first = pile();
  for (int round = 2; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::vector<Vector3> again = pile();
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      // Compared exactly on purpose: a tolerance would hide a small drift between rounds.
      EXPECT_EQ(again[i].x, first[i].x) << "crate " << i;
      EXPECT_EQ(again[i].y, first[i].y) << "crate " << i;
      EXPECT_EQ(again[i].z, first[i].z) << "crate " << i;
    }
  }
}

// The body alone goes, at once or at the end of the frame, while its collider stays: the
// collider is static from then on, and a ray that meets it hands out no body.
TEST_F(RigidbodyTest, ABodyDestroyedOnItsOwnLeavesItsColliderStatic) {
  for (bool immediate : {true, false}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    Rigidbody* rb = ball("Ball", {0, 0, 5});
    GameObject* go = rb->gameObject();
    GameObject* kid = GameObject::Create("Kid");
    kid->transform()->SetParent(go->transform(), false);
    kid->transform()->set_localPosition({0, 0, 2});
    kid->AddComponent<BoxCollider>();
    steps(1);
    if (immediate)
      DestroyImmediate(rb);
    else {
      // This form waits for the end of a frame, so one has to run before the checks.
      Destroy(rb);
      engine.frame(0.02);
    }
    steps(1);
    RaycastHit own;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), own, 6.f));
    EXPECT_EQ(own.collider->gameObject(), go);
    EXPECT_EQ(own.rigidbody, nullptr);
    EXPECT_EQ(own.transform, go->transform());
    RaycastHit hit;
    // The kid's collider hangs below the object that had the body, so it must be let go too. Cast
    // back from z = 10, the ray meets the kid at z = 7 before the ball at z = 5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, Vector3::back(), hit, 5.f));
    EXPECT_EQ(hit.collider->gameObject(), kid);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, kid->transform());
    DestroyImmediate(go);
  }
}

TEST_F(RigidbodyTest, SleepWakeAndTeleport) {
  Rigidbody* rb = ball("Ball", {0, 0, 0});
  rb->set_velocity({1, 0, 0});
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  steps(5);
  EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-5f);
  rb->WakeUp();
  // Set again so that the distance does not depend on what sleeping did to the earlier velocity.
  rb->set_velocity({1, 0, 0});
  steps(5);
  EXPECT_NEAR(rb->transform()->position().x, 0.1f, 1e-3f);
  rb->MovePosition({5, 5, 5});
  steps(1);
  EXPECT_NEAR(rb->transform()->position().y, 5.f, 1e-3f);
  // The move keeps the velocity: 5 plus one step of 1 * 0.02.
  EXPECT_NEAR(rb->transform()->position().x, 5.02f, 1e-3f);
}

}  // namespace
}  // namespace hr::test
