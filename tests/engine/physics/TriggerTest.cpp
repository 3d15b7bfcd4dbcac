#include "PhysicsFixture.h"

namespace hr::test {
namespace {

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, ControllerThroughBoxEntersAndExitsOnceOnBothSides) {
  GameObject* zone = box("Zone", {0, 1, 10}, {4, 4, 2}, true);
  listen(zone);
  CharacterController* cc = controller("Racer", {0, 1, 0.1f});
  listen(cc->gameObject());
  // The move is made from inside the step, so each step carries the controller 0.5 further and the
  // contact can be tied to a step number.
  zone->AddComponent<StepDriver>()->step = [cc] { cc->Move({0, 0, 0.5f}); };
  steps(60);  // 30 units: in and out of the zone
  EXPECT_EQ(count("Zone", "Racer", true), 1);
  EXPECT_EQ(count("Zone", "Racer", false), 1);
  EXPECT_EQ(count("Racer", "Zone", true), 1);
  EXPECT_EQ(count("Racer", "Zone", false), 1);
  // Two enters and two exits, one per side. This has to hold before events[0] and events[2] are
  // read below.
  ASSERT_EQ(events.size(), 4u);
  // The capsule (radius 0.5) crosses the zone's near face at z = 9 in the 17th step
  // (16 steps completed while its events go out).
  EXPECT_EQ(events[0].step, 16);
  // With both enters first, events[2] is the first exit, which belongs to a later step than the
  // first enter.
  EXPECT_LT(events[0].step, events[2].step);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 0u);
}

// All three boxes overlap, trigger with trigger and trigger with solid, yet none has a Rigidbody
// or a controller, so no pair may form.
TEST_F(TriggerTest, NoEventsWithoutABodyOrControllerOnEitherSide) {
  listen(box("A", {0, 0, 0}, {2, 2, 2}, true));
  listen(box("B", {0.5f, 0, 0}, {2, 2, 2}, true));
  listen(box("Solid", {0, 0.5f, 0}, {2, 2, 2}, false));
  steps(3);
  EXPECT_TRUE(events.empty());
}

TEST_F(TriggerTest, BoundingBoxesOverlappingIsNotEnough) {
  // The sphere's box corner pokes into the rotated zone's box, the shapes stay apart.
  GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  // Turned, the box has a face 1 unit out along the diagonal. The ball's centre is 1.70 out,
  // leaving 0.70 against a radius of 0.5, although its bounds start at x = 0.7 and the box's reach
  // to 1.41.
  zone->transform()->set_rotation(Quaternion::Euler(0, 45, 0));
  listen(zone);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_position({1.2f, 0, 1.2f});
  ball->AddComponent<SphereCollider>()->set_radius(0.5f);
  ball->AddComponent<Rigidbody>()->set_isKinematic(true);
  steps(2);
  EXPECT_TRUE(events.empty());
  // Now 1.27 out along the diagonal, 0.27 from the face, so the shapes overlap.
  ball->transform()->set_position({0.9f, 0, 0.9f});
  steps(1);
  EXPECT_EQ(count("Zone", "Ball", true), 1);
}

TEST_F(TriggerTest, ChildColliderOfABodyPairsAndSeesTheOtherCollider) {
  GameObject* zone = box("Zone", {0, 0, 5}, {2, 2, 2}, true);
  listen(zone);
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<Rigidbody>()->set_isKinematic(true);
  GameObject* hand = box("Hand", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  // The hand has no Rigidbody of its own; its parent's must count for it. The events are expected
  // under the hand's name, the collider that touched, not the root's.
  hand->transform()->SetParent(root->transform());
  listen(hand);
  steps(1);
  // Moving just the parent carries the hand into the zone. The step before this ran with the two
  // apart.
  root->transform()->set_position({0, 0, 5});
  steps(1);
  EXPECT_EQ(count("Zone", "Hand", true), 1);
  EXPECT_EQ(count("Hand", "Zone", true), 1);
}

TEST_F(TriggerTest, DestroyingTheColliderInEnterIsSafeAndGivesNoExit) {
  GameObject* coin = box("Coin", {0, 1, 3}, {1, 1, 1}, true);
  TriggerLog* log = listen(coin);
  log->onEnter = [coin](Collider&) { Destroy(coin); };
  // A second receiver on the same object still gets the event it was due.
  listen(coin);
  CharacterController* cc = controller("Racer", {0, 1, 0});
  listen(cc->gameObject());
  coin->AddComponent<StepDriver>();
  cc->gameObject()->AddComponent<StepDriver>()->step = [cc] { cc->Move({0, 0, 0.25f}); };
  for (int i = 0; i < 40; ++i) engine.frame(0.02);
  // One touch, counted twice because the coin has two listeners: the first one's Destroy must not
  // rob the second. The racer has one listener and counts one.
  EXPECT_EQ(count("Coin", "Racer", true), 2);
  EXPECT_EQ(count("Racer", "Coin", true), 1);
  EXPECT_EQ(count("Coin", "Racer", false), 0);
  EXPECT_EQ(count("Racer", "Coin", false), 0);
}

// A receiver that removes itself from its enter hook: the receivers after it on the same
// object still hear the enter, and then the exit, as a pair.
TEST_F(TriggerTest, AReceiverRemovingItselfOnEnterLeavesTheNextOneItsEnter) {
  GameObject* zone = box("Zone", {0, 1, 3}, {1, 1, 1}, true);
  auto* first = zone->AddComponent<TriggerLog>();
  first->onEnter = [first](Collider&) { DestroyImmediate(first); };
  listen(zone);
  CharacterController* cc = controller("Racer", {0, 1, 0});
  cc->gameObject()->AddComponent<StepDriver>()->step = [cc] { cc->Move({0, 0, 0.25f}); };
  steps(40);
  EXPECT_EQ(zone->GetComponents<TriggerLog>().size(), 1u);
  EXPECT_EQ(count("Zone", "Racer", true), 1);
  EXPECT_EQ(count("Zone", "Racer", false), 1);
}

TEST_F(TriggerTest, SideThatHidesItselfOnEnterStillReachesTheOtherSide) {
  // A coin deactivates itself when touched; the racer must still hear of the touch,
  // whichever side is told first.
  for (bool coinFirst : {true, false}) {
    SCOPED_TRACE(coinFirst ? "coin first" : "racer first");
    events.clear();
    GameObject* coin = nullptr;
    CharacterController* cc = nullptr;
    if (coinFirst) coin = box("Coin", {0, 1, 0}, {1, 1, 1}, true);
    cc = controller("Racer", {0, 1, 0});
    if (!coinFirst) coin = box("Coin", {0, 1, 0}, {1, 1, 1}, true);
    // Set after both objects exist, whichever order was taken, because the lambda copies the coin
    // pointer as it is at this moment.
    listen(coin)->onEnter = [coin](Collider&) { coin->SetActive(false); };
    listen(cc->gameObject());
    steps(1);
    EXPECT_EQ(count("Coin", "Racer", true), 1);
    EXPECT_EQ(count("Racer", "Coin", true), 1);
    // Both go at once, so that the next round starts with neither of them in the world.
    DestroyImmediate(coin);
    DestroyImmediate(cc->gameObject());
  }
}

TEST_F(TriggerTest, DestroyImmediateDuringDispatchSkipsTheDeadSide) {
  GameObject* a = box("A", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* b = box("B", {0, 0, 0}, {2, 2, 2}, true);
  listen(b);
  CharacterController* cc = controller("Racer", {0, 0, 0});
  TriggerLog* l = listen(cc->gameObject());
  // The racer's first contact removes both zones at once.
  Ref<GameObject> ra(a), rb(b);
  // The Refs are tested before use, so a zone that is already gone is left alone if this runs
  // again.
  l->onEnter = [ra, rb](Collider&) {
    if (ra) DestroyImmediate(ra.get());
    if (rb) DestroyImmediate(rb.get());
  };
  steps(2);
  // Either zone may be reported first, hence the sum. The other pair was due in the same step but
  // must be dropped, since its zone no longer exists.
  EXPECT_EQ(count("Racer", "A", true) + count("Racer", "B", true), 1);
  EXPECT_EQ(count("B", "Racer", true), 0);
}

TEST_F(TriggerTest, DisabledColliderEndsThePairSilentlyAndReentersWhenEnabled) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  listen(zone);
  CharacterController* cc = controller("Racer", {0, 0, 0});
  steps(1);
  ASSERT_EQ(count("Zone", "Racer", true), 1);
  zone->GetComponent<BoxCollider>()->set_enabled(false);
  steps(2);
  // Disabling drops the pair without an exit, so a receiver that keeps a tally of enters and exits
  // is not told of this.
  EXPECT_EQ(count("Zone", "Racer", false), 0);
  zone->GetComponent<BoxCollider>()->set_enabled(true);
  steps(1);
  // Two in total: the first enter and one new one, as the pair was forgotten while the zone was
  // off.
  EXPECT_EQ(count("Zone", "Racer", true), 2);
  // A disabled controller takes no part either.
  cc->set_enabled(false);
  steps(1);
  EXPECT_EQ(count("Zone", "Racer", false), 0);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, TriggerTurnedSolidLeavesAndNoLongerPairsWithStaticShapes) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  listen(zone);
  GameObject* part = box("Part", {0, 0, 0}, {1, 1, 1}, true);
  part->AddComponent<Rigidbody>()->set_isKinematic(true);
  steps(1);
  ASSERT_EQ(count("Zone", "Part", true), 1);
  // The part still has its kinematic body and the zone is still a trigger, which is enough for a
  // pair.
  part->GetComponent<BoxCollider>()->set_isTrigger(false);
  steps(1);
  // Still a body inside a trigger: the pair holds.
  EXPECT_EQ(count("Zone", "Part", false), 0);
  // Now neither side is a trigger, so the pair ends. Unlike disabling a collider, this does send
  // an exit.
  zone->GetComponent<BoxCollider>()->set_isTrigger(false);
  steps(1);
  EXPECT_EQ(count("Zone", "Part", false), 1);
}

// A pair whose objects have no component to hear it is not worth its exact test and is not
// kept; once a listener comes, the touch it finds is an enter like any other.
TEST_F(TriggerTest, APairNobodyHearsIsLeftUntilAListenerComes) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  CharacterController* cc = controller("Racer", {0, 0, 0});
  GameObject* part = box("Part", {0, 0, 1}, {1, 1, 1}, true);
  part->AddComponent<Rigidbody>()->set_isKinematic(true);
  steps(2);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 0u);
  listen(zone);
  steps(1);
  EXPECT_EQ(count("Zone", "Racer", true), 1);
  EXPECT_EQ(count("Zone", "Part", true), 1);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 2u);
  // The listener goes: the pairs are no longer kept, and nobody is told.
  DestroyImmediate(zone->GetComponent<TriggerLog>());
  steps(1);
  EXPECT_EQ(PhysicsWorld::current().triggerPairCount(), 0u);
  EXPECT_EQ(events.size(), 2u);
  (void)cc;
}

}  // namespace
}  // namespace hr::test
