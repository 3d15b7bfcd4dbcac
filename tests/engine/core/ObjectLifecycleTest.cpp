#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace hr;

namespace {

int count(const std::vector<std::string>& j, const std::string& s) {
  return static_cast<int>(std::count(j.begin(), j.end(), s));
}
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
