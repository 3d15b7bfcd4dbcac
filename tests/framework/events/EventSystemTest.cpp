/*
 * Checks the event bus: registering, refusing duplicates, sending in order, changing the listener
 * list in the middle of a send, and listeners whose scene object has been destroyed. The fixture's
 * listeners append to one shared vector of calls, so comparing that vector checks who was called,
 * in what order and with how many parameters. Each test starts from a bus made by ResetInstance,
 * so registrations do not carry over.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/events/EventSystem.h"
#include "support/ReusedAddress.h"

using Korvane::Game::EventID;
using Korvane::Game::EventParams;
using Korvane::Game::EventSystem;
using Korvane::Game::OnEvent;

namespace {

struct Call {
  std::string who;
  int key;
  size_t params;
  // Lets whole vectors of calls be compared in a single expectation.
  bool operator==(const Call&) const = default;
};

// A listener that records its calls and can run one extra action inside them.
struct Listener {
  Listener(std::string n, std::vector<Call>& c) : name(std::move(n)), calls(c) {}
  void OnEvt(int key, const EventParams& p) {
    // Recorded before the extra action runs, so a listener that removes itself still shows up in
    // the send that reached it.
    calls.push_back({name, key, p.size()});
    if (during) during();
  }
  void Other(int key, const EventParams& p) { calls.push_back({name + ".Other", key, p.size()}); }
  // Builds a new OnEvent on each call. Unregistering with one works because the bus compares
  // receiver and method, not the identity of the callback object.
  OnEvent fn() { return OnEvent(this, &Listener::OnEvt); }

  std::string name;
  std::vector<Call>& calls;
  // Empty unless a test sets it. It then runs on each call of OnEvt, not just the first.
  std::function<void()> during;
};

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { bus = EventSystem::ResetInstance(); }
  EventSystem* bus = nullptr;
  std::vector<Call> calls;
  // The three hold references to the same vector, so its order is the order across listeners.
  Listener a{"A", calls}, b{"B", calls}, c{"C", calls};
};

TEST_F(EventSystemTest, SendsInRegistrationOrderWithIntegerKeyAndEmptyParams) {
  EXPECT_EQ(EventSystem::S(), bus);
  EXPECT_TRUE(bus->Register(EventID::OnGameStart, a.fn()));
  EXPECT_TRUE(bus->Register(EventID::OnGameStart, b.fn()));
  EXPECT_TRUE(bus->Register(EventID::OnGameStart, OnEvent(&a, &Listener::Other)));  // same receiver, other method

  EXPECT_TRUE(bus->Send(EventID::OnGameStart));
  // Listeners get the key as a plain integer, 0 for OnGameStart, and an empty parameter list when
  // the sender gives none.
  EXPECT_EQ(calls, (std::vector<Call>{{"A", 0, 0}, {"B", 0, 0}, {"A.Other", 0, 0}}));

  calls.clear();
  EXPECT_TRUE(bus->Send(EventID::OnGameStart, EventParams{1, std::string("x")}));
  EXPECT_EQ(calls.front(), (Call{"A", 0, 2}));
}

TEST_F(EventSystemTest, DuplicateIsRefusedWithWarning) {
  hr::LogCapture log;
  EXPECT_TRUE(bus->Register(EventID::OnGameStart, a.fn()));
  EXPECT_FALSE(bus->Register(EventID::OnGameStart, a.fn()));
  EXPECT_TRUE(log.contains(hr::LogLevel::Warning, "Already Register Same Event:OnGameStart"));
  // Taken before the second refusal below adds another warning.
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 1);

  // The same listener under another key is not a duplicate; plain integer keys log their number.
  EXPECT_TRUE(bus->Register(EventID::OnStopSpawnEnemy, a.fn()));
  EXPECT_TRUE(bus->Register(7, a.fn()));
  EXPECT_FALSE(bus->Register(7, a.fn()));
  EXPECT_TRUE(log.contains(hr::LogLevel::Warning, "Already Register Same Event:7"));

  bus->Send(EventID::OnGameStart);
  // The refused registration was not stored, so A is called once and not twice.
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventSystemTest, UnregisterWithFreshCallbackAndEmptyKeyStillAnswersTrue) {
  bus->Register(EventID::OnGameStart, a.fn());
  bus->Register(EventID::OnGameStart, b.fn());
  bus->UnRegister(EventID::OnGameStart, OnEvent(&a, &Listener::OnEvt));
  bus->UnRegister(EventID::OnGameStart, OnEvent(&c, &Listener::OnEvt));       // never registered
  bus->UnRegister(EventID::OnStopSpawnEnemy, OnEvent(&a, &Listener::OnEvt));  // key without listeners
  bus->Send(EventID::OnGameStart);
  EXPECT_EQ(calls, (std::vector<Call>{{"B", 0, 0}}));

  bus->UnRegister(EventID::OnGameStart, b.fn());
  calls.clear();
  // The key keeps its list after the last listener leaves, and Send answers true for a key that
  // has a list, even an empty one. A key that was never registered answers false, as the next test
  // shows.
  EXPECT_TRUE(bus->Send(EventID::OnGameStart));
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventSystemTest, SendWithoutListenersIsFalse) {
  EXPECT_FALSE(bus->Send(EventID::OnStopSpawnEnemy));
  EXPECT_FALSE(bus->Send(EventID::OnStopSpawnEnemy, EventParams{1}));
  bus->UnRegister(EventID::OnStopSpawnEnemy, a.fn());  // unregistering creates nothing
  EXPECT_FALSE(bus->Send(EventID::OnStopSpawnEnemy));
}

TEST_F(EventSystemTest, ListenerUnregisteringItselfDuringSend) {
  // The removal happens while the bus is walking this very list.
  a.during = [&] { bus->UnRegister(EventID::OnGameStart, a.fn()); };
  bus->Register(EventID::OnGameStart, a.fn());
  bus->Register(EventID::OnGameStart, b.fn());
  bus->Register(EventID::OnGameStart, c.fn());
  bus->Send(EventID::OnGameStart);
  // B comes right after the entry that was removed, so it is the one a careless walk would skip.
  EXPECT_EQ(calls, (std::vector<Call>{{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}));

  calls.clear();
  bus->Send(EventID::OnGameStart);
  EXPECT_EQ(calls, (std::vector<Call>{{"B", 0, 0}, {"C", 0, 0}}));
}

TEST_F(EventSystemTest, ListenerAddedDuringSendIsReachedInTheSameSend) {
  // C lands at the tail while A is being called, so the walk must look at the list as it is now
  // and not at a copy taken when the send began.
  a.during = [&] { bus->Register(EventID::OnGameStart, c.fn()); };
  // Adds a key to the bus while the list of another key is being walked, which must leave that
  // walk intact.
  b.during = [&] { bus->Register(EventID::OnStopSpawnEnemy, c.fn()); };  // another key mid-walk
  bus->Register(EventID::OnGameStart, a.fn());
  bus->Register(EventID::OnGameStart, b.fn());
  bus->Send(EventID::OnGameStart);
  EXPECT_EQ(calls, (std::vector<Call>{{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}}));
}

TEST_F(EventSystemTest, LastListenerRemovingItselfEndsTheWalk) {
  // The tail removes itself and nothing follows: the walk must stop, not revisit.
  b.during = [&] { bus->UnRegister(EventID::OnGameStart, b.fn()); };
  bus->Register(EventID::OnGameStart, a.fn());
  bus->Register(EventID::OnGameStart, b.fn());
  bus->Send(EventID::OnGameStart);
  EXPECT_EQ(calls, (std::vector<Call>{{"A", 0, 0}, {"B", 0, 0}}));
}

// A scene listener that forgot to unregister is skipped once destroyed instead of being
// called through a dangling pointer.
struct SceneListener : hr::Behaviour {
  HR_COMPONENT(SceneListener)
 public:
  void OnEvt(int, const EventParams&) { ++calls; }
  // Static, so the count can still be read after the component has been destroyed.
  static inline int calls = 0;
};

TEST_F(EventSystemTest, DestroyedSceneReceiverIsNotCalled) {
  hr::Engine engine;
  // The count belongs to the class and would otherwise keep calls from an earlier run of the test
  // in the same process.
  SceneListener::calls = 0;
  hr::GameObject* go = engine.createObject("Listener");
  auto* l = go->AddComponent<SceneListener>();
  bus->Register(EventID::OnGameStart, OnEvent(l, &SceneListener::OnEvt));
  bus->Send(EventID::OnGameStart);
  engine.destroyImmediate(go);
  bus->Send(EventID::OnGameStart);
  // The first send counted one call, and the send after the destruction added none.
  EXPECT_EQ(SceneListener::calls, 1);
}

// Made where the last one was freed, as a busy allocator would.
class ReusedListener : public hr::Behaviour, public hr::test::ReusedAddress<ReusedListener> {
  HR_COMPONENT(ReusedListener)
 public:
  void OnEvt(int, const EventParams&) { ++calls; }
  // Counted per object here, unlike in SceneListener, because the test must know which of two
  // listeners was called.
  int calls = 0;
};

// A scene listener destroyed without unregistering leaves nothing behind: a new listener that
// gets its address registers (no duplicate warning) and is called, and the old one never is.
TEST_F(EventSystemTest, ANewListenerAtADestroyedOnesAddressIsItsOwnListener) {
  hr::Engine engine;
  auto* first = engine.createObject("First")->AddComponent<ReusedListener>();
  // Kept for comparing addresses only. The object behind it is gone by the time it is used.
  const void* where = first;
  ASSERT_TRUE(bus->Register(EventID::OnGameStart, OnEvent(first, &ReusedListener::OnEvt)));
  engine.destroyImmediate(first->gameObject());
  auto* second = engine.createObject("Second")->AddComponent<ReusedListener>();
  // Without the same address the rest would pass without testing anything, so the test stops here
  // if the two differ.
  ASSERT_EQ(static_cast<const void*>(second), where) << "the fixture must reuse the address";

  hr::LogCapture log;
  EXPECT_TRUE(bus->Register(EventID::OnGameStart, OnEvent(second, &ReusedListener::OnEvt)));
  // A warning would mean the new listener had been taken for the destroyed one, whose registration
  // had the same address and method.
  EXPECT_EQ(log.count(hr::LogLevel::Warning), 0);
  EXPECT_TRUE(bus->Send(EventID::OnGameStart));
  EXPECT_EQ(second->calls, 1);
  // Removing the new listener must leave nothing callable under the key, so its count stays at 1.
  bus->UnRegister(EventID::OnGameStart, OnEvent(second, &ReusedListener::OnEvt));
  bus->Send(EventID::OnGameStart);
  EXPECT_EQ(second->calls, 1);
}

}  // namespace
