#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "framework/singleton/TMonoSingleton.h"
#include "framework/singleton/TSingleton.h"

namespace sgt {

std::vector<std::string> g_trace;

// A scene singleton that counts its bindings; the namespace checks the "_" name is simple.
class Probe : public Korvane::Game::TMonoSingleton<Probe> {
  HR_COMPONENT(sgt::Probe)
 public:
  void Awake() override { g_trace.push_back("Awake"); }
  void OnSingletonInit() override {
    ++inits;
    g_trace.push_back("Init");
  }
  int inits = 0;
};

class DerivedProbe : public Probe {
  HR_COMPONENT(DerivedProbe)
};

// Reads its own instance from its Awake and its init, as a manager that registers itself
// with a helper in Awake would.
class SelfReader : public Korvane::Game::TMonoSingleton<SelfReader> {
  HR_COMPONENT(sgt::SelfReader)
 public:
  void Awake() override {
    fromAwake = S();
    g_trace.push_back("Awake");
  }
  void OnSingletonInit() override {
    fromInit = S();
    ++inits;
    g_trace.push_back("Init");
  }
  SelfReader* fromAwake = nullptr;
  SelfReader* fromInit = nullptr;
  int inits = 0;
};

class Plain : public Korvane::Game::TSingleton<Plain> {
 public:
  void OnSingletonInit() override { ++inits; }
  int inits = 0;
};

}  // namespace sgt

using Korvane::Game::MonoSingleton;
using sgt::Probe;

namespace {

class MonoSingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { sgt::g_trace.clear(); }
  void TearDown() override { MonoSingleton::set_isApplicationQuit(false); }
  size_t objectCount() const { return engine.objects().size(); }
  hr::Engine engine;
};

TEST_F(MonoSingletonTest, BindsTheSceneComponentWithoutMakingItPersistent) {
  hr::GameObject* go = engine.createObject("Manager");
  Probe* placed = go->AddComponent<Probe>();
  const size_t before = objectCount();

  EXPECT_EQ(Probe::S(), placed);
  EXPECT_EQ(Probe::S(), placed);
  EXPECT_EQ(placed->inits, 1);
  EXPECT_EQ(objectCount(), before);
  EXPECT_FALSE(go->persistent());
}

TEST_F(MonoSingletonTest, DerivedComponentMatches) {
  auto* placed = engine.createObject("Manager")->AddComponent<sgt::DerivedProbe>();
  EXPECT_EQ(Probe::S(), placed);
}

TEST_F(MonoSingletonTest, CreatesPersistentCarrierThatSurvivesSceneLoads) {
  engine.scenes().add("Next", [](hr::Engine& e) { e.createObject("Ground"); });
  const size_t before = objectCount();

  Probe* p = Probe::S();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(objectCount(), before + 1);
  EXPECT_EQ(p->gameObject()->name(), "_Probe");
  EXPECT_EQ(p->gameObject()->GetComponents<Probe>().size(), 1u);
  EXPECT_TRUE(p->gameObject()->persistent());
  // Awake runs while the component is added, before the binding's init.
  EXPECT_EQ(sgt::g_trace, (std::vector<std::string>{"Awake", "Init"}));

  ASSERT_TRUE(engine.loadSceneNow("Next"));
  EXPECT_EQ(Probe::S(), p);
  EXPECT_EQ(p->inits, 1);
}

TEST_F(MonoSingletonTest, InactiveComponentIsNotFound) {
  hr::GameObject* hidden = engine.createObject("Hidden");
  Probe* inactive = hidden->AddComponent<Probe>();
  hidden->SetActive(false);

  Probe* p = Probe::S();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p, inactive);
  EXPECT_EQ(p->gameObject()->name(), "_Probe");
  EXPECT_EQ(inactive->inits, 0);
}

TEST_F(MonoSingletonTest, RebindsAfterTheBoundSceneIsUnloaded) {
  Probe* second = nullptr;
  engine.scenes().add("First", [](hr::Engine& e) { e.createObject("A")->AddComponent<Probe>(); });
  engine.scenes().add("Second", [&](hr::Engine& e) { second = e.createObject("B")->AddComponent<Probe>(); });
  ASSERT_TRUE(engine.loadSceneNow("First"));
  hr::Ref<Probe> first = Probe::S();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject()->name(), "A");

  ASSERT_TRUE(engine.loadSceneNow("Second"));
  EXPECT_FALSE(first);  // its scene went with the load
  EXPECT_EQ(Probe::S(), second);
  EXPECT_EQ(second->inits, 1);
}

TEST_F(MonoSingletonTest, NothingWhileQuittingAndRetriesAfterwards) {
  const size_t before = objectCount();
  MonoSingleton::set_isApplicationQuit(true);
  EXPECT_EQ(Probe::S(), nullptr);
  EXPECT_EQ(MonoSingleton::CreateMonoSingleton<Probe>(), nullptr);
  EXPECT_EQ(Probe::S(), nullptr);
  EXPECT_EQ(objectCount(), before);

  MonoSingleton::set_isApplicationQuit(false);
  EXPECT_NE(Probe::S(), nullptr);
}

// A second access during creation, from the new component's Awake or its init, finds that
// component (and neither waits on the lock it holds nor creates another).
TEST_F(MonoSingletonTest, AnAccessDuringCreationFindsTheNewComponent) {
  for (bool placed : {false, true}) {
    SCOPED_TRACE(placed ? "placed in the scene" : "created on demand");
    hr::Engine e;
    sgt::g_trace.clear();
    if (placed) e.createObject("Manager")->AddComponent<sgt::SelfReader>();
    const size_t before = e.objects().size();
    sgt::SelfReader* s = sgt::SelfReader::S();
    ASSERT_NE(s, nullptr);
    if (!placed) {
      EXPECT_EQ(s->fromAwake, s);
    }
    EXPECT_EQ(s->fromInit, s);
    EXPECT_EQ(s->inits, 1);
    EXPECT_EQ(e.objects().size(), before + (placed ? 0 : 1));
    EXPECT_EQ(sgt::SelfReader::S(), s);
  }
}

// Created in the middle of a scene build, the carrier's component still wakes before its
// init, as when created at any other time.
TEST_F(MonoSingletonTest, CreatedDuringASceneBuildAwakesBeforeItsInit) {
  engine.scenes().add("S", [](hr::Engine& e) {
    e.createObject("Other");
    Probe* p = Probe::S();
    sgt::g_trace.push_back(p ? "bound" : "none");
  });
  ASSERT_TRUE(engine.loadSceneNow("S"));
  EXPECT_EQ(sgt::g_trace, (std::vector<std::string>{"Awake", "Init", "bound"}));
  EXPECT_EQ(Probe::S()->gameObject()->name(), "_Probe");
}

TEST(TSingletonTest, LazyAndResettable) {
  sgt::Plain* first = sgt::Plain::S();
  EXPECT_EQ(sgt::Plain::S(), first);
  EXPECT_EQ(first->inits, 1);

  sgt::Plain* fresh = sgt::Plain::ResetInstance();
  EXPECT_NE(fresh, first);
  EXPECT_EQ(sgt::Plain::S(), fresh);
  EXPECT_EQ(fresh->inits, 1);
  EXPECT_EQ(first->inits, 1);  // the old one stays valid for whoever still holds it
}

}  // namespace
