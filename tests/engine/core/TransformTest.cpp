/*
 * Checks the arithmetic between a transform's local and world pose, how re-parenting treats that
 * pose, and how children are ordered. An Engine is constructed before the first GameObject in each
 * test. The expected numbers follow from the parent's position, rotation and scale set just above
 * them.
 */
#include <gtest/gtest.h>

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
  // The world offset (0, 4, 0) from the parent is left alone by its yaw and halved by its scale,
  // so local y is 2.
  c->set_position({10, 4, 0});
  expectNear(c->localPosition(), {0, 2, 0});
  c->set_rotation(Quaternion::identity());
  expectNear(c->forward(), Vector3::forward());
  // Facing world forward under a parent yawed 90 takes a local yaw of -90, which reads back as
  // 270.
  expectNear(c->localEulerAngles(), {0, 270, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  Engine engine;
  auto* p = GameObject::Create("P")->transform();
  p->set_position({0, 5, 0});
  p->set_rotation(Quaternion::Euler(0, 180, 0));
  auto* a = GameObject::Create("A")->transform();
  a->set_position({1, 0, 0});
  a->SetParent(p, true);
  expectNear(a->position(), {1, 0, 0});
  // The world offset (1, -5, 0) is turned back by the parent's 180 about Y, so x changes sign.
  expectNear(a->localPosition(), {-1, -5, 0});
  auto* b = GameObject::Create("B")->transform();
  b->set_position({1, 0, 0});
  b->SetParent(p, false);
  expectNear(b->localPosition(), {1, 0, 0});
  expectNear(b->position(), {-1, 5, 0});
  a->SetParent(nullptr, true);
  expectNear(a->position(), {1, 0, 0});
  // A cycle is refused.
  p->SetParent(b);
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
  kids[2]->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), kids[2]);
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 1);
  // An index past the end puts the child in the last place.
  kids[2]->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), kids[2]);
  EXPECT_TRUE(kids[1]->IsChildOf(p));
}

TEST(Transform, RotateAroundLookAtAndAxes) {
  Engine engine;
  auto* t = GameObject::Create("T")->transform();
  t->set_position({1, 0, 0});
  // A quarter turn about Y carries +X to -Z and turns the object's facing along with it.
  t->RotateAround(Vector3::zero(), Vector3::up(), 90);
  expectNear(t->position(), {0, 0, -1});
  expectNear(t->forward(), Vector3::right());
  t->LookAt(Vector3(0, 0, 5));
  expectNear(t->forward(), Vector3::forward());
  expectNear(t->right(), Vector3::right());
  expectNear(t->up(), Vector3::up());
  t->Rotate({0, 90, 0});
  expectNear(t->forward(), Vector3::right());
}
