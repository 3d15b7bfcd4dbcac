/*
 * Drives a timer component with frames of fixed length and checks when its delayed calls run, when
 * they are dropped and which ids they get. DelayCall adds a node with a delay, a callback, an
 * owner and an optional per-step callback. Each step counts the nodes down, runs those that are
 * due and queues their ids, and the next step removes the queued nodes. Many checks rest on that
 * lag of one step between firing and removal, and on the id counter restarting only after the list
 * has been found empty or StopAll was called.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "framework/timer/Timer.h"

using Korvane::Game::Timer;

namespace {

// Frames of 0.25 s (exact in binary, so sums land exactly on whole seconds).
constexpr double kFrame = 0.25;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = engine.createObject("Owner");
    // The engine is new for each test, so this makes a new timer whose ids start at 1.
    timer = Timer::S();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  hr::Engine engine;
  hr::GameObject* owner = nullptr;
  Timer* timer = nullptr;
  std::vector<std::string> log;
};

TEST_F(TimerTest, CreatedOnFirstAccessAsPersistentObject) {
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->gameObject()->name(), "_Timer");
  EXPECT_TRUE(timer->gameObject()->persistent());
  EXPECT_EQ(Timer::S(), timer);
}

TEST_F(TimerTest, FiresOnceWhenSummedFrameTimeReachesTheDelay) {
  int fired = 0;
  timer->DelayCall(
      1.f, [&] { ++fired; }, owner);
  // Three frames add up to 0.75 s, short of the delay; the fourth reaches 1 s exactly. The four
  // after that show that the call does not repeat and that its node is removed.
  frames(3);
  EXPECT_EQ(fired, 0);
  frames(1);
  EXPECT_EQ(fired, 1);
  frames(4);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer->timerNodeList.empty());
}

TEST_F(TimerTest, ZeroOrNegativeDelayFiresAtFirstStep) {
  for (float delay : {0.f, -2.f}) {
    int fired = 0;
    timer->DelayCall(
        delay, [&] { ++fired; }, owner);
    frames(1);
    EXPECT_EQ(fired, 1) << "delay " << delay;
  }
}

TEST_F(TimerTest, OnUpdateRunsEveryWaitingStepButNotTheFiringOne) {
  timer->DelayCall(
      1.f, [&] { log.push_back("call"); }, owner, [&] { log.push_back("update"); });
  // The remaining time goes 0.75, 0.5, 0.25 with an update each, then 0 with the call alone. The
  // last two frames add nothing.
  frames(6);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "update", "call"}));
}

TEST_F(TimerTest, OwnerDestroyedMidWaitDropsTheCall) {
  hr::GameObject* other = engine.createObject("Other");
  int fired = 0, updates = 0;
  timer->DelayCall(
      1.f, [&] { ++fired; }, owner, [&] { ++updates; });
  // Stays pending throughout, so the list never runs empty and the removal of the first node shows
  // as a drop from 2 to 1.
  timer->DelayCall(
      5.f, [] {}, other);
  frames(2);
  EXPECT_EQ(updates, 2);
  // The step of the next frame still sees the owner, hence a third update. The step after that is
  // the one in which the 1 s delay would run out, yet the missing owner keeps the call from
  // firing.
  hr::Destroy(owner);  // gone at the end of the next frame
  frames(1);
  EXPECT_EQ(updates, 3);
  frames(1);  // owner reads empty: queued for removal
  EXPECT_EQ(timer->timerNodeList.size(), 2u);
  frames(1);  // removed
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(updates, 3);
  ASSERT_EQ(timer->timerNodeList.size(), 1u);
  EXPECT_EQ(timer->timerNodeList[0].id, 2);
}

TEST_F(TimerTest, EmptyOwnerNeverRunsAndIsRemovedOneStepLater) {
  int fired = 0;
  // Both callbacks raise the same counter, so a final 0 proves that neither ran, although the
  // delay was already due.
  timer->DelayCall(
      0.f, [&] { ++fired; }, nullptr, [&] { ++fired; });
  frames(1);
  EXPECT_EQ(timer->timerNodeList.size(), 1u);
  EXPECT_EQ(timer->timerNodeListDelList, std::vector<int>{1});
  frames(1);
  EXPECT_TRUE(timer->timerNodeList.empty());
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, IdsAreConsecutiveAndRestartOnceTheListRunsEmpty) {
  EXPECT_EQ(timer->DelayCall(
                0.25f, [] {}, owner),
            1);
  EXPECT_EQ(timer->DelayCall(
                0.25f, [] {}, owner),
            2);
  frames(1);  // both fire
  // Nodes 1 and 2 have fired but are still in the list, so the numbering goes on.
  EXPECT_EQ(timer->DelayCall(
                0.f, [] {}, owner),
            3);
  // The first of these frames removes nodes 1 and 2 and fires 3, the second removes 3. The counter
  // stays at 4 until a step starts with an empty list.
  frames(2);  // fires, is removed
  EXPECT_EQ(timer->curId, 4);
  frames(1);  // finds the list empty
  EXPECT_EQ(timer->DelayCall(
                1.f, [] {}, owner),
            1);
}

TEST_F(TimerTest, StopCancelsOneCallAndLeavesOthersOnTime) {
  int first = 0, second = 0;
  int id = timer->DelayCall(
      0.5f, [&] { ++first; }, owner);
  timer->DelayCall(
      0.5f, [&] { ++second; }, owner);
  timer->Stop(id);
  // Leaves 0.25 s on the second call; the following frame fires it, unaffected by the stopped
  // neighbour of equal delay.
  frames(1);
  EXPECT_EQ(second, 0);
  frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, StopAllDropsEverythingAndRestartsIds) {
  int fired = 0;
  timer->DelayCall(
      0.25f, [&] { ++fired; }, owner);
  timer->DelayCall(
      0.5f, [&] { ++fired; }, owner);
  timer->StopAll();
  // The id is 1 at once: unlike a list that runs empty, StopAll restarts the numbering without
  // waiting for a step.
  EXPECT_EQ(timer->DelayCall(
                0.25f, [] {}, owner),
            1);
  // 0.75 s is longer than both dropped delays, so either of them would have fired by now.
  frames(3);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimerTest, StoppedGameTimeHoldsEveryCall) {
  int fired = 0;
  timer->DelayCall(
      0.25f, [&] { ++fired; }, owner);
  hr::Time::set_timeScale(0.f);
  // Two seconds of real time pass, but the delay is counted in game time.
  frames(8);
  EXPECT_EQ(fired, 0);
  hr::Time::set_timeScale(0.5f);
  frames(1);
  EXPECT_EQ(fired, 0);  // half speed: 0.125 s of game time
  frames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, CallbacksMayScheduleAndStopWhileTheStepRuns) {
  // A callback's new call is counted down in the same pass; an onUpdate that grows the list
  // (moving the nodes in memory) still runs on the next frame.
  timer->DelayCall(
      0.f,
      [&] {
        log.push_back("first");
        timer->DelayCall(
            0.f, [&] { log.push_back("chained"); }, owner);
      },
      owner);
  timer->DelayCall(
      0.75f, [&] { log.push_back("long"); }, owner,
      [&] {
        log.push_back("tick");
        // The delays of 10 s keep these extra nodes from firing within the test; they are there
        // only to make the list grow during the pass.
        for (int i = 0; i < 20; ++i)
          timer->DelayCall(
              10.f, [] {}, owner);
      });
  // Frame 1 logs "first", "tick" and "chained", since the chained node was added at the end,
  // behind the long one. Frame 2 logs "tick" with 0.25 s left, and frame 3 logs "long".
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "tick", "chained", "tick", "long"}));

  // StopAll from a callback ends the pass after that node; its id lands in the fresh queue.
  log.clear();
  timer->StopAll();
  timer->DelayCall(
      0.f,
      [&] {
        log.push_back("a");
        timer->StopAll();
      },
      owner);
  // Due in the same step as the call before it, so it would be logged if the pass went on after
  // StopAll.
  timer->DelayCall(
      0.f, [&] { log.push_back("b"); }, owner);
  frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_TRUE(timer->timerNodeList.empty());
  EXPECT_EQ(timer->timerNodeListDelList, std::vector<int>{1});
}

TEST_F(TimerTest, PendingCallsSurviveSceneLoadButSceneOwnersDrop) {
  hr::GameObject* keeper = engine.createObject("Keeper");
  engine.dontDestroyOnLoad(keeper);
  engine.scenes().add("Next", [](hr::Engine& e) { e.createObject("Ground"); });
  int sceneFired = 0, keptFired = 0;
  timer->DelayCall(
      0.5f, [&] { ++sceneFired; }, owner);
  timer->DelayCall(
      0.5f, [&] { ++keptFired; }, keeper);
  // The load takes the owner with its scene, while the keeper and the timer's own object are
  // persistent. Pending nodes therefore survive, and the owner decides which of them still fire.
  ASSERT_TRUE(engine.loadSceneNow("Next"));
  EXPECT_EQ(Timer::S(), timer);
  frames(3);
  EXPECT_EQ(sceneFired, 0);
  EXPECT_EQ(keptFired, 1);
}

// Does without the fixture, whose SetUp would call S() and create a timer before this one could be
// placed in the scene.
TEST(TimerRebind, SceneTimerIsBoundAndInitialisedPerBinding) {
  hr::Engine engine;
  Timer* placed = engine.createObject("Timers")->AddComponent<Timer>();
  // Not yet bound: the step has nothing to do, and binding drops what was scheduled.
  int fired = 0;
  hr::GameObject* owner = engine.createObject("Owner");
  placed->DelayCall(
      0.f, [&] { ++fired; }, owner);
  engine.frame(kFrame);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Timer::S(), placed);
  EXPECT_TRUE(placed->timerNodeList.empty());
  EXPECT_FALSE(placed->gameObject()->persistent());
}

}  // namespace

TEST_F(TimerTest, ThrowingCallbackStopsThePassAndKeepsTheRest) {
  frames(1);  // sets the frame time the direct steps below count
  int later = 0;
  timer->DelayCall(
      0.f, [] { throw std::runtime_error("boom"); }, owner);
  timer->DelayCall(
      0.5f, [&] { ++later; }, owner);
  // Update is called directly so that the exception arrives here without passing through a whole
  // engine frame.
  EXPECT_THROW(timer->Update(), std::runtime_error);
  // The throwing node stays in the list because its id was never queued. It would throw again on
  // the next step, hence the Stop(1) before the second Update, which then counts the other node
  // from 0.5 down to 0.25.
  ASSERT_EQ(timer->timerNodeList.size(), 2u);
  EXPECT_FLOAT_EQ(timer->timerNodeList[1].delayTime, 0.5f);  // not counted down
  EXPECT_TRUE(timer->timerNodeListDelList.empty());
  timer->Stop(1);
  timer->Update();
  EXPECT_EQ(timer->timerNodeList.size(), 1u);
  EXPECT_FLOAT_EQ(timer->timerNodeList[0].delayTime, 0.25f);
  EXPECT_EQ(later, 0);
}
