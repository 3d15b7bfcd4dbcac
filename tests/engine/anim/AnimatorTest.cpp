/*
 * Checks an Animator's named parameters and the process-wide haptics request log. The Animator
 * tests build an Engine first, attach the component to a new object and read back what they set.
 * Haptics has no instance, so its switch, backend and history are shared state that a fixture
 * resets around each test. A backend lambda lets a test compare what was forwarded with what was
 * recorded.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"

using namespace hr;

namespace {

TEST(Animator, ParametersByName) {
  Engine engine;
  auto* a = GameObject::Create("body")->AddComponent<Animator>();
  a->SetFloat("Turn", -0.4f);
  a->SetBool("Accelerate", true);
  EXPECT_FLOAT_EQ(a->GetFloat("Turn"), -0.4f);
  EXPECT_TRUE(a->GetBool("Accelerate"));
  EXPECT_FALSE(a->GetBool("Standup")) << "never set reads false";
  EXPECT_FLOAT_EQ(a->GetFloat("Missing"), 0.f);
  EXPECT_FALSE(a->HasParameter("Standup"));
  a->SetBool("Turn", true);  // a set of another type replaces the value
  EXPECT_FLOAT_EQ(a->GetFloat("Turn"), 0.f);
  EXPECT_TRUE(a->GetBool("Turn"));

  // GetTrigger only looks, while ConsumeTrigger reads and clears, so the second consume gets
  // false.
  a->SetTrigger("Jump");
  EXPECT_TRUE(a->GetTrigger("Jump"));
  EXPECT_TRUE(a->ConsumeTrigger("Jump"));
  EXPECT_FALSE(a->ConsumeTrigger("Jump"));
  a->SetTrigger("Jump");
  a->ResetTrigger("Jump");
  EXPECT_FALSE(a->GetTrigger("Jump"));
}

TEST(Animator, ParametersWorkWhileDisabledAndSurviveInstantiate) {
  Engine engine;
  GameObject* go = GameObject::Create("racer");
  auto* a = go->AddComponent<Animator>();
  a->SetFloat("Turn", 0.5f);
  a->set_enabled(false);  // the knocked-out racer's pose is frozen
  a->SetBool("Standup", true);  // parameters still work while disabled
  EXPECT_TRUE(a->GetBool("Standup"));

  // The source is still disabled here, with one value set before that and one after; the copy must
  // carry both.
  GameObject* copy = Instantiate(go);
  auto* b = copy->GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->GetFloat("Turn"), 0.5f);
  EXPECT_TRUE(b->GetBool("Standup"));
}

// Resets the static state on both sides of a test. The reset afterwards matters because the
// backends below capture test locals by reference, and those are gone once the body returns.
struct HapticsFixture : ::testing::Test {
  void SetUp() override {
    Haptics::Clear();
    Haptics::set_enabled(true);
    Haptics::SetBackend(nullptr);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(HapticsFixture, RecordsAndForwardsRequests) {
  std::vector<std::pair<HapticType, int>> sent;
  Haptics::SetBackend([&](HapticType t, const HapticPattern& p) { sent.push_back({t, p.milliseconds}); });
  Haptics::Trigger(HapticType::MediumImpact);
  Haptics::Trigger(HapticType::Failure);
  Haptics::Trigger(HapticType::MediumImpact);
  EXPECT_EQ(Haptics::count(), 3);
  EXPECT_EQ(Haptics::count(HapticType::MediumImpact), 2);
  EXPECT_EQ(Haptics::count(HapticType::Success), 0);
  EXPECT_EQ(Haptics::lastType(), HapticType::MediumImpact);
  EXPECT_EQ(Haptics::history(),
            (std::vector<HapticType>{HapticType::MediumImpact, HapticType::Failure, HapticType::MediumImpact}));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].first, HapticType::Failure);
  EXPECT_GT(sent[1].second, 0);
  Haptics::Clear();
  EXPECT_EQ(Haptics::count(), 0);
  EXPECT_FALSE(Haptics::lastType().has_value());
}

TEST_F(HapticsFixture, DisabledDropsRequestsAndHistoryIsBounded) {
  int forwarded = 0;
  Haptics::SetBackend([&](HapticType, const HapticPattern&) { ++forwarded; });
  Haptics::set_enabled(false);
  Haptics::Trigger(HapticType::Success);
  EXPECT_EQ(Haptics::count(), 0);
  EXPECT_EQ(forwarded, 0);
  Haptics::set_enabled(true);
  // Only the last of the 300 is a Warning, so finding it at the back shows that the oldest 44
  // entries were dropped (300 - 256), while count() keeps the full total.
  for (int i = 0; i < 300; ++i) Haptics::Trigger(i == 299 ? HapticType::Warning : HapticType::Selection);
  EXPECT_EQ(Haptics::count(), 300);
  EXPECT_EQ(Haptics::history().size(), 256u);
  EXPECT_EQ(Haptics::history().back(), HapticType::Warning);
  EXPECT_STREQ(Haptics::Name(HapticType::HeavyImpact), "HeavyImpact");
}

}  // namespace
