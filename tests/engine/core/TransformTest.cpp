/*
 * Pins how local and world position, rotation and scale convert into each other along a parent
 * chain, and how reparenting and sibling order behave. Each test builds its own Engine before
 * creating objects. The early tests compare against hand-worked numbers; the last recomposes the
 * chain from local values after each change, so a stale kept world value shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "support/VectorExpect.h"

#include "engine/core/Engine.h"

using namespace hr;

TEST(Transform, WorldFromParentChain) {
  Engine engine;
  auto* p = GameObject::Create("P")->transform();
  auto* c = GameObject::Create("C")->transform();
  p->set_localPosition({10, 0, 0});
  p->set_localRotation(Quaternion::Euler(0, 90, 0));
  p->set_localScale({2, 2, 2});
  c->SetParent(p, false);
  c->set_localPosition({0, 0, 1});
  expectNear(c->position(), {12, 0, 0});  // forward of the parent is +X, scaled by 2
  expectNear(c->forward(), Vector3::right());
  expectNear(c->lossyScale(), {2, 2, 2});
  expectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
  // Going back to local undoes the parent in reverse: minus its position gives (0, 4, 0), the yaw
  // leaves Y alone, and dividing by scale 2 gives (0, 2, 0).
  c->set_position({10, 4, 0});
  expectNear(c->localPosition(), {0, 2, 0});
  // To face world forward under a parent yawed 90, the child needs a local yaw of -90, which reads
  // back as 270.
  c->set_rotation(Quaternion::identity());
  expectNear(c->forward(), Vector3::forward());
  expectNear(c->localEulerAngles(), {0, 270, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  Engine engine;
  auto* p = GameObject::Create("P")->transform();
  p->set_position({0, 5, 0});
  p->set_rotation(Quaternion::Euler(0, 180, 0));
  auto* a = GameObject::Create("A")->transform();
  a->set_position({1, 0, 0});
  // World pose kept: the offset from the parent is (1, -5, 0), and undoing its half turn gives
  // local (-1, -5, 0).
  a->SetParent(p, true);
  expectNear(a->position(), {1, 0, 0});
  expectNear(a->localPosition(), {-1, -5, 0});
  auto* b = GameObject::Create("B")->transform();
  b->set_position({1, 0, 0});
  // Local values kept: (1, 0, 0) is turned to (-1, 0, 0) and then raised by the parent's 5, so the
  // world position jumps.
  b->SetParent(p, false);
  expectNear(b->localPosition(), {1, 0, 0});
  expectNear(b->position(), {-1, 5, 0});
  a->SetParent(nullptr, true);
  expectNear(a->position(), {1, 0, 0});
  // A cycle is refused.
  p->SetParent(b);
  // b is already a child of p, so p must stay a root.
  EXPECT_EQ(p->parent(), nullptr);
}

TEST(Transform, ChildOrderAndSiblingIndex) {
  Engine engine;
  auto* p = GameObject::Create("P")->transform();
  Transform* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = GameObject::Create(std::string(1, char('a' + i)))->transform();
    kids[i]->SetParent(p);
  }
  EXPECT_EQ(kids[2]->GetSiblingIndex(), 2);
  // The order becomes c, a, b, which moves a from index 0 to 1.
  kids[2]->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), kids[2]);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  // An index past the end means the last place, here 2.
  kids[2]->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), kids[2]);
  EXPECT_TRUE(kids[1]->IsChildOf(p));
}

TEST(Transform, RotateAroundLookAtAndAxes) {
  Engine engine;
  auto* t = GameObject::Create("T")->transform();
  t->set_position({1, 0, 0});
  // The orbit turns the object as well as moving it: +X goes to -Z, and its forward goes from +Z
  // to +X.
  t->RotateAround(Vector3::zero(), Vector3::up(), 90);
  expectNear(t->position(), {0, 0, -1});
  expectNear(t->forward(), Vector3::right());
  // The target is a world point; from (0, 0, -1) it lies straight along +Z.
  t->LookAt(Vector3(0, 0, 5));
  expectNear(t->forward(), Vector3::forward());
  expectNear(t->right(), Vector3::right());
  expectNear(t->up(), Vector3::up());
  t->Rotate({0, 90, 0});
  expectNear(t->forward(), Vector3::right());
}

// World values are kept between reads: every change above a transform (a local value at any
// depth, a new parent, leaving the chain, a copy) must show in its next read, as composing
// the chain again gives it.
TEST(Transform, KeptWorldValuesFollowEveryChangeAbove) {
  Engine engine;
  auto* a = GameObject::Create("A")->transform();
  auto* b = GameObject::Create("B")->transform();
  auto* c = GameObject::Create("C")->transform();
  b->SetParent(a, false);
  c->SetParent(b, false);
  b->set_localPosition({0, 0, 2});
  c->set_localPosition({1, 0, 0});
  // The chain composed by hand, from the local values alone.
  auto composed = [](const Transform* t) {
    // Climbs from the transform to the root, applying each ancestor's scale, then rotation, then
    // position. With the root at x = 5 and the middle yawed 90, c's (1, 0, 0) becomes (0, 0, -1),
    // then (0, 0, 1), then (5, 0, 1).
    Vector3 p = t->localPosition();
    for (const Transform* q = t->parent(); q; q = q->parent())
      p = q->localPosition() + q->localRotation() * Vector3::Scale(q->localScale(), p);
    return p;
  };
  auto* other = GameObject::Create("Other")->transform();
  other->set_position({0, 7, 0});
  // The changes run in this order on the same objects and build on each other, so moving an entry
  // alters the state the later ones start from.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moved", [&] { a->set_position({5, 0, 0}); }},
      {"middle turned", [&] { b->set_localRotation(Quaternion::Euler(0, 90, 0)); }},
      {"root scaled", [&] { a->set_localScale({2, 2, 2}); }},
      {"middle under another parent", [&] { b->SetParent(other, false); }},
      {"the other parent moved", [&] { other->Translate({0, 0, 3}, true); }},
      {"middle back under the root, world pose kept", [&] { b->SetParent(a, true); }},
      {"root turned", [&] { a->Rotate({0, 0, 30}); }},
  };
  unsigned seen = c->worldVersion();
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    (void)c->position();  // kept before the change
    change();
    // Only a difference is required, not a particular step.
    EXPECT_NE(c->worldVersion(), seen);
    seen = c->worldVersion();
    expectNear(c->position(), composed(c));
    Quaternion r = c->localRotation();
    // Each ancestor's rotation multiplies from the left, so the root's is applied last.
    for (const Transform* q = c->parent(); q; q = q->parent()) r = q->localRotation() * r;
    expectNear(c->forward(), r * Vector3::forward());
    expectNear(c->localToWorldMatrix().MultiplyPoint(Vector3::zero()), c->position());
  }
  // Nothing above changed: the reading stays.
  (void)c->position();
  EXPECT_EQ(c->worldVersion(), seen);
  // Out of the chain: it stands on its own, whatever moves there.
  const unsigned lineage = c->lineage();
  c->SetParent(nullptr, true);
  const Vector3 kept = c->position();
  EXPECT_NE(c->lineage(), lineage);
  a->set_position({-50, 0, 0});
  expectNear(c->position(), kept);
  // A copy under a parent stands where its local values put it there.
  c->SetParent(b, false);
  GameObject* copy = engine.instantiate(c->gameObject(), other, false);
  expectNear(copy->transform()->position(), composed(copy->transform()));
  // The copy's position was just read, so this move must refresh a value already kept.
  other->set_position({1, 1, 1});
  expectNear(copy->transform()->position(), composed(copy->transform()));
}
