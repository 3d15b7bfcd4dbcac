#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"
#include "support/ReusedAddress.h"
#include "support/VectorExpect.h"

using namespace hr;

namespace {

int indexOf(const std::vector<std::string>& j, const std::string& s) {
  auto it = std::find(j.begin(), j.end(), s);
  return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

}  // namespace

TEST(Lifecycle, AwakeAtAddStartBeforeFirstFixedStepThenFrameOrder) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;  // Awake ran inside AddComponent, before the journal was set
  EXPECT_TRUE(j.empty());
  engine.frame(0.02);
  // One fixed step this frame: Start comes before it.
  ASSERT_EQ(j, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  j.clear();
  engine.frame(0.01);  // no fixed step due yet
  EXPECT_EQ(j, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, SceneBuildHoldsAwakeUntilFieldsAreSet) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  engine.scenes().add("S", [&](Engine&) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->journal = &j;
    r->label = "a";
  });
  ASSERT_TRUE(engine.loadSceneNow("S"));
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  Engine engine;
  engine.frame(0.1);
  EXPECT_EQ(engine.physicsSteps(), 5);
  engine.time().timeScale = 0.f;
  engine.frame(0.1);
  EXPECT_EQ(engine.physicsSteps(), 5);
  engine.time().timeScale = 0.5f;
  engine.frame(0.08);
  EXPECT_EQ(engine.physicsSteps(), 7);
  // A long stall is capped so it can't trigger a burst of steps.
  engine.time().timeScale = 1.f;
  engine.frame(5.0);
  EXPECT_LE(engine.physicsSteps(), 7 + 17);
}

TEST(Lifecycle, DisabledAndInactiveComponentsDoNotStartUntilEnabled) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;
  engine.frame(0.02);
  EXPECT_TRUE(j.empty());
  go->SetActive(true);  // first activation wakes it
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  r->set_enabled(false);
  engine.frame(0.02);
  EXPECT_EQ(count(j, "r.Start"), 0);
  r->set_enabled(true);
  engine.frame(0.02);
  EXPECT_EQ(count(j, "r.Start"), 1);
  EXPECT_EQ(count(j, "r.OnDisable"), 1);
}

TEST(Destroy, DeferredToEndOfFrameAndHandlesReadEmpty) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  auto* r = child->AddComponent<Recorder>();
  r->journal = &j;
  Ref<GameObject> hp(parent), hc(child);
  Ref<Recorder> hr_(r);
  engine.frame(0.02);
  j.clear();

  Destroy(parent);
  EXPECT_TRUE(hp);  // still there until the end of the frame
  EXPECT_TRUE(hc);
  engine.frame(0.02);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);  // children go with their parent
  EXPECT_FALSE(hr_);
  EXPECT_EQ(hr_.get(), nullptr);
  EXPECT_EQ(count(j, "r.OnDestroy"), 1);
  EXPECT_LT(indexOf(j, "r.Update"), indexOf(j, "r.OnDestroy"));  // it still ran that frame
  EXPECT_TRUE(engine.objects().empty());
}

TEST(Destroy, ImmediateAndComponentOnlyAndTimed) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;
  Ref<Recorder> h(r);
  Destroy(r);
  engine.frame(0.02);
  EXPECT_FALSE(h);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(go->components().size(), 1u);  // the transform stays

  auto* b = GameObject::Create("B");
  Ref<GameObject> hb(b);
  DestroyImmediate(b);
  EXPECT_FALSE(hb);

  auto* c = GameObject::Create("C");
  Ref<GameObject> hc(c);
  Destroy(c, 0.5f);
  for (int i = 0; i < 20; ++i) engine.frame(0.02);
  EXPECT_TRUE(hc);
  for (int i = 0; i < 10; ++i) engine.frame(0.02);
  EXPECT_FALSE(hc);
}

namespace {
class Chain : public Behaviour {
  HR_COMPONENT(Chain)
 public:
  Ref<GameObject> next;
  void OnDestroy() override {
    if (next) Destroy(next.get());
  }
};
class Special : public Recorder {
  HR_COMPONENT(Special)
};
}  // namespace

TEST(Destroy, OnDestroyMayDestroyMore) {
  Engine engine;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  a->AddComponent<Chain>()->next = b;
  Ref<GameObject> hb(b);
  Destroy(a);
  engine.frame(0.02);
  EXPECT_FALSE(hb);
}

TEST(Instantiate, DeepCopiesAndRemapsInsideReferencesOnly) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* outside = GameObject::Create("Outside");
  auto* root = GameObject::Create("Root");
  root->set_tag("Player");
  root->set_layer(8);
  auto* kid = GameObject::Create("Kid");
  kid->transform()->SetParent(root->transform());
  kid->transform()->set_localPosition({1, 2, 3});
  auto* rr = root->AddComponent<Recorder>();
  auto* kr = kid->AddComponent<Recorder>();
  rr->journal = kr->journal = &j;
  rr->label = "root";
  kr->label = "kid";
  rr->target = kid;      // inside: remapped
  rr->peer = kr;         // inside component: remapped
  kr->target = outside;  // outside: kept
  j.clear();

  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 8);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* copyKid = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copyKid->name(), "Kid");
  EXPECT_EQ(copyKid->transform()->localPosition(), Vector3(1, 2, 3));
  auto* cr = copy->GetComponent<Recorder>();
  auto* ckr = copyKid->GetComponent<Recorder>();
  EXPECT_EQ(cr->label, "root");
  EXPECT_EQ(cr->target.get(), copyKid);
  EXPECT_EQ(cr->peer.get(), ckr);
  EXPECT_EQ(ckr->target.get(), outside);
  EXPECT_EQ(rr->target.get(), kid);  // the original is untouched
  // Awake of the copies runs once the whole copy exists.
  EXPECT_EQ(count(j, "root.Awake"), 1);
  EXPECT_EQ(count(j, "kid.Awake"), 1);
}

TEST(Instantiate, FromTemplateGivesLiveCopy) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* t = GameObject::Create("Tpl");
  auto* r = t->AddComponent<Recorder>();
  r->journal = &j;
  engine.makeTemplate(t);
  j.clear();
  engine.frame(0.02);
  EXPECT_TRUE(j.empty());  // templates never run
  EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
  GameObject* c = Instantiate(t, Vector3(5, 0, 0), Quaternion::identity());
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(c->transform()->position(), Vector3(5, 0, 0));
  engine.frame(0.02);
  EXPECT_EQ(count(j, "r.Start"), 1);
}

namespace {
// Made where the last one was freed, so a stale pointer to it aliases the new one.
class Slot : public Behaviour, public test::ReusedAddress<Slot> {
  HR_COMPONENT(Slot)
};
class SlotHolder : public Behaviour {
  HR_COMPONENT(SlotHolder)
 public:
  Ref<Slot> slot;
  void visit(FieldVisitor& v) override { v("slot", slot); }
};
}  // namespace

// A handle to a destroyed component reads empty in the copy too, even when a live component
// inside the copied hierarchy now sits at the address it pointed to.
TEST(Instantiate, AHandleToADestroyedComponentStaysEmptyInTheCopy) {
  Engine engine;
  GameObject* root = GameObject::Create("Root");
  auto* holder = root->AddComponent<SlotHolder>();
  Slot* gone = GameObject::Create("Elsewhere")->AddComponent<Slot>();
  holder->slot = gone;
  const void* where = gone;
  DestroyImmediate(gone);
  Slot* reused = root->AddComponent<Slot>();
  ASSERT_EQ(static_cast<const void*>(reused), where) << "the fixture must reuse the address";
  EXPECT_FALSE(holder->slot);

  GameObject* copy = Instantiate(root);
  EXPECT_FALSE(copy->GetComponent<SlotHolder>()->slot);
  EXPECT_NE(copy->GetComponent<Slot>(), nullptr);
}

// Without a parent a copy stands where its source stands in the world; with a parent it
// keeps the source's local pose under it unless asked to keep the world pose.
TEST(Instantiate, PoseOfTheCopy) {
  Engine engine;
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(holder->transform(), false);
  child->transform()->set_localPosition({0, 0, 1});  // world x = 11
  child->transform()->set_localRotation(Quaternion::Euler(0, 30, 0));
  const Vector3 worldPos = child->transform()->position();
  const Quaternion worldRot = child->transform()->rotation();
  ASSERT_NEAR(worldPos.x, 11.f, 1e-4f);
  GameObject* other = GameObject::Create("Other");
  other->transform()->set_position({0, 5, 0});

  GameObject* loose = Instantiate(child);
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  expectNear(loose->transform()->position(), worldPos, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(loose->transform()->rotation(), worldRot), 0.f, 0.01f);

  GameObject* local = Instantiate(child, other->transform());
  EXPECT_EQ(local->transform()->parent(), other->transform());
  expectNear(local->transform()->localPosition(), Vector3(0, 0, 1), 1e-4f);

  GameObject* kept = engine.instantiate(child, other->transform(), true);
  expectNear(kept->transform()->position(), worldPos, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(kept->transform()->rotation(), worldRot), 0.f, 0.01f);
}

// A template made while a scene is built is kept across loads, so the resource store can
// hand it out in the next scene. Made again under its name it replaces the old one, and once
// destroyed the store reads empty.
TEST(Templates, KeptAcrossSceneLoadsReplacedByNameAndEmptyOnceDestroyed) {
  Engine engine;
  engine.scenes().add("A", [](Engine& e) {
    // Made of a child of a scene object, as a builder that lays out its templates might.
    GameObject* holder = GameObject::Create("Templates");
    GameObject* t = GameObject::Create("Tpl");
    t->transform()->SetParent(holder->transform(), false);
    t->AddComponent<Recorder>()->label = "tpl";
    e.makeTemplate(t, "tpl");
  });
  engine.scenes().add("B", [](Engine&) {});
  ASSERT_TRUE(engine.loadSceneNow("A"));
  ASSERT_TRUE(engine.loadSceneNow("B"));
  GameObject* t = Resources::LoadTemplate("tpl");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isTemplate());
  EXPECT_EQ(t->transform()->parent(), nullptr);
  GameObject* copy = Instantiate(t);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Recorder>()->label, "tpl");
  EXPECT_FALSE(copy->persistent());  // the copy belongs to scene B
  Ref<GameObject> hc(copy), first(t);
  const size_t objects = engine.objects().size();
  ASSERT_TRUE(engine.loadSceneNow("A"));
  EXPECT_FALSE(hc);
  EXPECT_FALSE(first);
  ASSERT_NE(Resources::LoadTemplate("tpl"), nullptr);
  EXPECT_EQ(engine.objects().size(), objects);  // A's holder and new template, for the copy and the old one
  DestroyImmediate(Resources::LoadTemplate("tpl"));
  EXPECT_EQ(Resources::LoadTemplate("tpl"), nullptr);
}

TEST(Messages, SendMessageNeedsReceiverUpwardsDoesNot) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  auto* r = parent->AddComponent<Recorder>();
  r->journal = &j;
  j.clear();
  LogCapture log;
  parent->SendMessage("Ping", 7);
  EXPECT_EQ(j, (std::vector<std::string>{"r.Ping7"}));
  child->SendMessage("Ping");
  EXPECT_EQ(log.count(LogLevel::Error), 1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Ping"));
  child->SendMessageUpwards("Ping");
  child->SendMessageUpwards("Nobody");
  EXPECT_EQ(j, (std::vector<std::string>{"r.Ping7", "r.Ping"}));
  EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST(Find, ByNamePathTagAndType) {
  Engine engine;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  b->transform()->SetParent(a->transform());
  b->set_tag("Road");
  auto* c = GameObject::Create("C");
  c->transform()->SetParent(b->transform());
  EXPECT_EQ(GameObject::Find("/A/B"), b);
  EXPECT_EQ(GameObject::Find("/A/B/C"), c);
  EXPECT_EQ(GameObject::Find("/B"), nullptr);  // not a root
  EXPECT_EQ(GameObject::Find("C"), c);
  EXPECT_EQ(GameObject::FindWithTag("Road"), b);
  EXPECT_EQ(a->transform()->Find("B/C"), c->transform());

  // Derived types match; inactive objects are not found.
  auto* s = c->AddComponent<Special>();
  EXPECT_EQ(engine.findObjectOfType<Recorder>(), s);
  b->SetActive(false);
  EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
}
