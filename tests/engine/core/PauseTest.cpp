/*
 * Checks that a paused engine goes on drawing while game time, physics steps, behaviour hooks and
 * input polling stand still, and that PauseControl pauses only while an attached race says it is
 * running. The first test drives Engine directly and counts calls through small probe types. The
 * others go through PauseControl, which changes the engine it was obtained from, so they read the
 * result back with engine.paused().
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/PauseControl.h"

using namespace hr;

namespace {

struct Counter : Behaviour {
  HR_COMPONENT(Counter)
 public:
  int updates = 0, fixedSteps = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
};

struct Presses : InputSource {
  int polls = 0;
  void poll(double, std::vector<PointerEvent>&) override { ++polls; }
};

// Keeps every pause notice in order, so a repeated or missing one shows up in the list as well as
// a wrong value.
struct Told : EngineModule {
  std::vector<bool> calls;
  int renders = 0;
  void paused(bool on) override { calls.push_back(on); }
  void render() override { ++renders; }
};

// Paused frames only draw: the game's clocks, steps, hooks and input all wait.
TEST(GamePause, PausedFramesOnlyDraw) {
  Engine engine;
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  auto presses = std::make_shared<Presses>();
  engine.input().addSource(presses);
  auto* told = engine.addModule<Told>();
  // One running frame sets the baselines that the paused frames are compared with.
  engine.frame(0.1);
  const double t = engine.time().time;
  const long steps = engine.physicsSteps();
  const int updates = c->updates, polls = presses->polls;
  ASSERT_EQ(told->renders, 1);

  engine.setPaused(true);
  engine.setPaused(true);  // once is enough to be told
  for (int i = 0; i < 10; ++i) engine.frame(0.1);
  EXPECT_EQ(engine.time().time, t);
  EXPECT_EQ(engine.physicsSteps(), steps);
  EXPECT_EQ(c->updates, updates);
  EXPECT_EQ(presses->polls, polls);
  // One running frame plus ten paused ones makes 11; frameCount advances the same way.
  EXPECT_EQ(told->renders, 11) << "the frozen picture is still drawn (with its overlay)";
  EXPECT_EQ(engine.time().frameCount, 11);

  engine.setPaused(false);
  engine.frame(0.1);
  // The ten paused frames are not caught up: time grows by 0.1, not by 1.1.
  EXPECT_NEAR(engine.time().time, t + 0.1, 1e-6);
  // A 0.1 s frame holds five fixed steps of 0.02 s.
  EXPECT_EQ(engine.physicsSteps(), steps + 5);
  EXPECT_EQ(c->updates, updates + 1);
  EXPECT_EQ(told->calls, (std::vector<bool>{true, false}));
}

// The race decides whether a pause means anything; the keys and the window only ask.
TEST(PauseControl, PausesARunningRaceAndResumesOnTheKeyOrATap) {
  Engine engine;
  PauseControl& pause = PauseControl::of(engine);
  bool racing = false;
  std::vector<std::pair<bool, PauseCause>> shown;
  int owner = 0;
  // The address of owner only identifies who attached. racing is captured by reference, so
  // changing it below changes the answer PauseControl gets.
  pause.attach(
      &owner, [&] { return racing; }, [&](bool on, PauseCause c) { shown.emplace_back(on, c); });

  pause.pressed(PauseCause::EscapeKey);
  pause.lostFocus();
  EXPECT_FALSE(engine.paused()) << "the ready screen needs no pause";
  EXPECT_FALSE(pause.tapped()) << "an ordinary tap is the game's";

  racing = true;
  pause.pressed(PauseCause::PKey);
  EXPECT_TRUE(engine.paused());
  EXPECT_EQ(pause.cause(), PauseCause::PKey);
  pause.lostFocus();  // already paused: stays so, same words
  EXPECT_EQ(pause.cause(), PauseCause::PKey);
  pause.pressed(PauseCause::PKey);
  EXPECT_FALSE(engine.paused());

  pause.lostFocus();
  EXPECT_TRUE(engine.paused());
  EXPECT_TRUE(pause.tapped()) << "the tap that resumes is used up";
  EXPECT_FALSE(engine.paused());
  using S = std::pair<bool, PauseCause>;
  // A resume is reported with the cause of the pause it ends, so the tap yields FocusLost.
  // Requests that changed nothing add no entry.
  EXPECT_EQ(shown, (std::vector<S>{{true, PauseCause::PKey},
                                   {false, PauseCause::PKey},
                                   {true, PauseCause::FocusLost},
                                   {false, PauseCause::FocusLost}}));
}

TEST(PauseControl, TheOverlayGoingAwayNeverLeavesTheGameFrozen) {
  Engine engine;
  PauseControl& pause = PauseControl::of(engine);
  int first = 0, second = 0;
  pause.attach(&first, [] { return true; }, {});
  // The second attach takes the place of the first, as when a new overlay appears before the old
  // one has gone.
  pause.attach(&second, [] { return true; }, {});
  pause.detach(&first);  // not the one attached now: nothing changes
  pause.pressed(PauseCause::EscapeKey);
  EXPECT_TRUE(engine.paused());
  // Detaching the current owner while paused also resumes the engine.
  pause.detach(&second);
  EXPECT_FALSE(engine.paused());
  pause.pressed(PauseCause::EscapeKey);
  EXPECT_FALSE(engine.paused()) << "with no race attached nothing pauses";
}

}  // namespace
