// Hooks that destroy, add, parent and instantiate while the engine is walking the very
// lists they change. Each of these used to read freed memory or run hooks out of order.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace hr;

namespace {


Recorder* record(GameObject* go, std::vector<std::string>& j, const std::string& label) {
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;
  r->label = label;
  return r;
}

// Its Awake destroys its own object at once.
class SelfDestructing : public Behaviour {
  HR_COMPONENT(SelfDestructing)
 public:
  void Awake() override { DestroyImmediate(gameObject()); }
  void OnEnable() override { ++enables; }
  static inline int enables = 0;
};

// Counts its Awake and OnEnable calls, which run before a test could hand it a journal.
class Counted : public Behaviour {
  HR_COMPONENT(Counted)
 public:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  static inline int awakes = 0, enables = 0;
};

}  // namespace

// An OnDestroy in a deferred batch destroys another object at once (a utility clearing
// things immediately), in a plain Destroy and in a scene unload: the batch still being
// walked stays intact, and everything goes exactly once.
TEST(ReentrantDestroy, ImmediateDestroyFromAHookInsideADeferredBatch) {
  for (bool unload : {false, true}) {
    SCOPED_TRACE(unload ? "scene unload" : "Destroy");
    std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
    Engine engine;
    Ref<GameObject> a, b, c;
    engine.scenes().add("S", [&](Engine& e) {
      a = GameObject::Create("A");
      b = GameObject::Create("B");
      c = GameObject::Create("C");
      if (unload) e.dontDestroyOnLoad(c);  // not part of the unloaded batch
      a->AddComponent<Hooked>()->onDestroy = [&](Hooked&) { DestroyImmediate(c.get()); };
      record(b, j, "b");
      record(c, j, "c");
    });
    engine.scenes().add("Next", [](Engine&) {});
    ASSERT_TRUE(engine.loadSceneNow("S"));
    if (unload) {
      engine.loadSceneNow("Next");
    } else {
      Destroy(a.get());
      Destroy(b.get());
      engine.frame(0.02);
    }
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(count(j, "b.OnDestroy"), 1);
    EXPECT_EQ(count(j, "c.OnDestroy"), 1);
    EXPECT_TRUE(engine.objects().empty());
  }
}

// A component destroyed with Destroy that destroys itself at once from its own OnDisable or
// OnDestroy goes once, with each hook once.
TEST(ReentrantDestroy, AComponentDestroyingItselfFromItsOwnGoodbye) {
  for (bool fromDisable : {false, true}) {
    SCOPED_TRACE(fromDisable ? "OnDisable" : "OnDestroy");
    Engine engine;
    GameObject* go = GameObject::Create("A");
    auto* h = go->AddComponent<Hooked>();
    int disables = 0, destroys = 0;
    auto selfDestroy = [](Hooked& self) { DestroyImmediate(&self); };
    h->onDisable = [&](Hooked& self) {
      ++disables;
      if (fromDisable) selfDestroy(self);
    };
    h->onDestroy = [&](Hooked& self) {
      ++destroys;
      if (!fromDisable) selfDestroy(self);
    };
    Ref<Hooked> handle(h);
    Destroy(h);
    engine.frame(0.02);
    EXPECT_FALSE(handle);
    EXPECT_EQ(disables, 1);
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(go->components().size(), 1u);
  }
}

// An OnDestroy parents a live object under its own object, or instantiates a copy under it:
// the object is going, so the new child is left at the root with a warning instead of
// staying behind with a parent that no longer exists.
TEST(ReentrantDestroy, ParentingUnderAnObjectFromItsOwnOnDestroy) {
  for (bool instantiate : {false, true}) {
    SCOPED_TRACE(instantiate ? "Instantiate" : "SetParent");
    Engine engine;
    GameObject* doomed = GameObject::Create("Doomed");
    Ref<GameObject> orphan(GameObject::Create("Orphan"));
    GameObject* tpl = GameObject::Create("Template");
    engine.makeTemplate(tpl);
    Ref<GameObject> made;
    doomed->AddComponent<Hooked>()->onDestroy = [&](Hooked& self) {
      if (instantiate)
        made = Instantiate(tpl, self.transform());
      else
        orphan->transform()->SetParent(self.transform());
    };
    LogCapture log;
    Destroy(doomed);
    engine.frame(0.02);
    Ref<GameObject> child = instantiate ? made : orphan;
    ASSERT_TRUE(child);
    EXPECT_EQ(child->transform()->parent(), nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    child->transform()->set_position({1, 2, 3});  // nothing above it to read
    EXPECT_EQ(child->transform()->position(), Vector3(1, 2, 3));
  }
}

// First activation runs Awake and OnEnable of an object's components and then of its
// children; hooks that add components to the object or parent new objects under it must
// not break either walk, and everything they add ends up awake and enabled.
TEST(ReentrantActivation, HooksAddComponentsAndParentObjectsWhileActivating) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  auto* adder = parent->AddComponent<Hooked>();
  adder->awake = [&](Hooked&) {
    for (int i = 0; i < 16; ++i) parent->AddComponent<Counted>();
  };
  record(parent, j, "p");
  GameObject* kid = GameObject::Create("Kid");
  kid->transform()->SetParent(parent->transform());
  kid->AddComponent<Hooked>()->onEnable = [&](Hooked&) {
    for (int i = 0; i < 16; ++i) {
      GameObject* n = GameObject::Create("New");
      n->transform()->SetParent(parent->transform());
      n->AddComponent<Counted>();
    }
  };
  record(kid, j, "kid");

  Counted::awakes = Counted::enables = 0;
  parent->SetActive(true);
  EXPECT_EQ(count(j, "p.Awake"), 1);
  EXPECT_EQ(count(j, "kid.Awake"), 1);
  EXPECT_EQ(Counted::awakes, 32);  // 16 added to the parent, one on each of 16 new children
  EXPECT_EQ(Counted::enables, 32);
  ASSERT_EQ(parent->transform()->childCount(), 17);
  for (Transform* t : parent->transform()->children()) EXPECT_TRUE(t->gameObject()->activeInHierarchy());
}

// An Awake that destroys its own object at once: when added, during a scene build and on
// first activation. The engine must not touch the behaviour after Awake returns.
TEST(ReentrantAwake, AnAwakeThatDestroysItsOwnObjectAtOnce) {
  enum Way { kAdded, kSceneBuild, kActivated };
  for (Way way : {kAdded, kSceneBuild, kActivated}) {
    SCOPED_TRACE(way);
    SelfDestructing::enables = 0;
    Engine engine;
    Ref<GameObject> doomed, kept;
    auto make = [&] {
      doomed = GameObject::Create("Doomed");
      GameObject* child = GameObject::Create("Child");
      child->transform()->SetParent(doomed->transform());
      if (way == kActivated) doomed->SetActive(false);
      doomed->AddComponent<SelfDestructing>();
      kept = GameObject::Create("Kept");
    };
    if (way == kSceneBuild) {
      engine.scenes().add("S", [&](Engine&) { make(); });
      ASSERT_TRUE(engine.loadSceneNow("S"));
    } else {
      make();
      if (way == kActivated) doomed->SetActive(true);
    }
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(kept);
    EXPECT_EQ(SelfDestructing::enables, 0);
    engine.frame(0.02);
    EXPECT_EQ(engine.objects().size(), 1u);
  }
}

// An Awake run at the end of a scene build instantiates a template: the clone wakes inside
// that call, as Instantiate promises, and the rest of the scene wakes after the caller.
TEST(ReentrantAwake, InstantiateInAnAwakeDuringASceneBuild) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  engine.scenes().add("S", [&](Engine& e) {
    GameObject* tpl = GameObject::Create("Template");
    record(tpl, j, "clone");
    e.makeTemplate(tpl);
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Hooked>()->awake = [&j, tpl](Hooked&) {
      j.push_back("a.Awake");
      Instantiate(tpl);
      j.push_back("a.Awake done");
    };
    record(GameObject::Create("B"), j, "b");
  });
  ASSERT_TRUE(engine.loadSceneNow("S"));
  EXPECT_EQ(j, (std::vector<std::string>{"a.Awake", "clone.Awake", "clone.OnEnable", "a.Awake done", "b.Awake",
                                         "b.OnEnable"}));
}

// A message receiver destroys, at once, a later receiver on the same object, or the object
// the message was sent up from: delivery goes on with what is still alive.
TEST(ReentrantMessages, AReceiverDestroysOtherReceiversAtOnce) {
  std::vector<std::string> j;  // outlives the engine, which calls OnDestroy at shutdown
  Engine engine;
  GameObject* parent = GameObject::Create("P");
  GameObject* go = GameObject::Create("A");
  go->transform()->SetParent(parent->transform());
  record(parent, j, "p");
  Ref<Recorder> later;
  go->AddComponent<Hooked>()->onMessage = [&](Hooked& self, const std::string& m) {
    if (m != "Ping") return false;
    if (later)
      DestroyImmediate(later.get());
    else
      DestroyImmediate(self.gameObject());
    return true;
  };
  later = record(go, j, "later");
  LogCapture log;
  go->SendMessage("Ping");
  EXPECT_FALSE(later);
  EXPECT_EQ(count(j, "later.Ping"), 0);
  EXPECT_EQ(log.count(LogLevel::Error), 0);

  Ref<GameObject> child(go);
  go->SendMessageUpwards("Ping");
  EXPECT_FALSE(child);
  EXPECT_EQ(count(j, "p.Ping"), 1);  // the parent still hears it
}
