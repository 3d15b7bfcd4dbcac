/*
 * Checks the state machine by having each state write its callbacks to a log and comparing that
 * log. A request made with SetNextState is only stored, and the next Update carries it out, unless
 * the immediate flag is set. An Update that changes state runs exit and enter but not the new
 * state's update, which has to wait for the following call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/fsm/FSM.h"

using Korvane::Game::FSM;

namespace {

// A machine whose states record "<state>.<hook>" for every callback.
class FSMTest : public ::testing::Test {
 protected:
  void add(const std::string& name, bool isDefault = false) {
    // The name is captured by value because the callbacks run long after the parameter is gone.
    fsm.AddState(
        name, [this, name] { log.push_back(name + ".enter"); }, [this, name] { log.push_back(name + ".update"); },
        [this, name] { log.push_back(name + ".exit"); }, isDefault);
  }
  FSM fsm;
  std::vector<std::string> log;
  using Log = std::vector<std::string>;
};

TEST_F(FSMTest, DefaultStateIsEnteredOnFirstUpdate) {
  EXPECT_TRUE(fsm.IsEmpty());
  add("A", true);
  EXPECT_FALSE(fsm.IsEmpty());
  // Adding the default state only requests it. There is no current state until the first Update.
  EXPECT_EQ(fsm.GetNextState(), "A");
  EXPECT_EQ(fsm.GetCurrState(), "");
  fsm.Update();
  EXPECT_EQ(log, Log{"A.enter"});
  EXPECT_EQ(fsm.GetCurrState(), "A");
  EXPECT_EQ(fsm.GetPrevState(), "");
  EXPECT_EQ(fsm.GetNextState(), "");
}

TEST_F(FSMTest, ChangeRunsExitThenEnterAndNoUpdate) {
  add("A", true);
  add("B");
  fsm.Update();
  log.clear();
  fsm.SetNextState("B");
  EXPECT_TRUE(log.empty());
  fsm.Update();
  EXPECT_EQ(log, (Log{"A.exit", "B.enter"}));
  EXPECT_EQ(fsm.GetPrevState(), "A");
  fsm.Update();
  EXPECT_EQ(log.back(), "B.update");
}

TEST_F(FSMTest, ImmediateChangeRunsInsideSetNextState) {
  add("A", true);
  add("B");
  fsm.Update();
  log.clear();
  fsm.SetNextState("B", true);
  EXPECT_EQ(log, (Log{"A.exit", "B.enter"}));
  EXPECT_EQ(fsm.GetCurrState(), "B");
}

TEST_F(FSMTest, RequestForCurrentStateNeedsRepeat) {
  add("B", true);
  fsm.Update();
  log.clear();
  fsm.SetNextState("B");
  fsm.Update();
  // Without the repeat flag the request is dropped, so the state simply gets its normal update.
  EXPECT_EQ(log, Log{"B.update"});

  log.clear();
  fsm.SetNextState("B", false, true);
  fsm.Update();
  EXPECT_EQ(log, (Log{"B.exit", "B.enter"}));
  // A repeated state leaves and enters itself, and so becomes its own previous state.
  EXPECT_EQ(fsm.GetPrevState(), "B");
}

TEST_F(FSMTest, UnknownAndEmptyNamesChangeNothing) {
  hr::LogCapture capture;
  add("A", true);
  add("B");
  fsm.SetNextState("B");
  fsm.SetNextState("C");
  fsm.SetNextState("");
  EXPECT_TRUE(capture.contains(hr::LogLevel::Warning, "FSM::SetNextState(C) state does not exist"));
  // Only the unknown name warns. The empty one is ignored silently.
  EXPECT_EQ(capture.count(hr::LogLevel::Warning), 1);
  EXPECT_EQ(fsm.GetNextState(), "B");  // the earlier request stands
}

TEST_F(FSMTest, ReAddingAStateOnlySwapsItsCallbacks) {
  add("A", true);
  add("B");
  fsm.Update();
  fsm.AddState(
      "B", [this] { log.push_back("B2.enter"); }, nullptr, nullptr, true);
  // The default flag is ignored for a state that already exists, so B is not requested.
  EXPECT_EQ(fsm.GetNextState(), "");
  log.clear();
  fsm.SetNextState("B");
  fsm.Update();
  EXPECT_EQ(log, (Log{"A.exit", "B2.enter"}));
  fsm.Update();  // no update callback now: nothing runs
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(FSMTest, CallbacksMayRequestTheNextState) {
  // Requests from inside enter and update are served by the following Update.
  fsm.AddState(
      "A", [this] { fsm.SetNextState("B"); }, nullptr, nullptr, true);
  fsm.AddState(
      "B", nullptr, [this] { fsm.SetNextState("A"); }, nullptr);
  // Enter runs inside this Update and asks for B, but A stays current until the next one.
  fsm.Update();
  EXPECT_EQ(fsm.GetCurrState(), "A");
  EXPECT_EQ(fsm.GetNextState(), "B");
  fsm.Update();
  EXPECT_EQ(fsm.GetCurrState(), "B");
  fsm.Update();
  EXPECT_EQ(fsm.GetNextState(), "A");
}

TEST_F(FSMTest, StateHashIsCaseBlindCrc32) {
  add("Idle", true);
  fsm.Update();
  // The name is hashed in lower case. The cast makes the comparison unsigned, as the value has its
  // top bit set.
  EXPECT_EQ(static_cast<uint32_t>(fsm.GetCurrStateHash()), 0xDC24B515u);  // crc32("idle")
  add("IDLE");
  fsm.SetNextState("IDLE", true);
  EXPECT_EQ(static_cast<uint32_t>(fsm.GetCurrStateHash()), 0xDC24B515u);
}

}  // namespace
