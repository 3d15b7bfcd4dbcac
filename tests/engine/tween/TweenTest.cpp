/*
 * Steps a real Engine by hand in frames of fixed length and checks the easing curves, single
 * tweens and sequences against values worked out beforehand. The tests share no fixture: each one
 * that plays tweens builds its own Engine, creates the tweens, runs one frame that does not count
 * towards their time, then advances with run() and reads the locals that the callbacks wrote.
 * Those callbacks hold references to the test's locals, so frames may run only while the locals
 * are in scope. Tween::TotalActive() is asked at the end of several tests to show that nothing was
 * left running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

using namespace hr;

namespace {

struct EaseCase {
  Ease ease;
  // May lie outside 0..1: the rows with 1.5 and -1 expect the curve's value at the nearer end, so
  // Evaluate has to clamp its input.
  float t;
  float expected;
};

// Values worked by hand from the curves' formulas.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::Linear, 1.5f, 1.f},
    {Ease::OutQuad, -1.f, 0.f},
};

TEST(Easing, ValuesAtHandWorkedPoints) {
  // Two rows as examples: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBounce at 0.2 is
  // still on its first arc, 7.5625 * 0.04 = 0.3025.
  for (const auto& c : kEaseCases)
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
  // Walks the enum by number, which relies on the values running from 0 without gaps and on
  // InOutBounce being the last; a curve added after it would go unchecked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-6f) << Easing::Name(e);
    EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-6f) << Easing::Name(e);
  }
  EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
  EXPECT_STREQ(Easing::Name(Ease::OutBack), "OutBack");
}

// Frames of 1/8 s: exact in binary, so times add up without drift.
constexpr double kFrame = 0.125;

void run(Engine& e, double seconds) {
  // The small margin keeps a whole number of frames whole: 0.375 gives three frames (t = 0, 0.125,
  // 0.25) and no fourth. A time between two frames is rounded up, and zero runs nothing.
  for (double t = 0; t < seconds - 1e-9; t += kFrame) e.frame(kFrame);
}

TEST(Tween, DelayThenStartUpdateCompleteInOrderWithExactEndValue) {
  Engine engine;
  float value = 0.f;
  std::vector<std::string> log;
  Tween t = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.f, 1.f)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f)
                .OnStart([&] { log.push_back("start@" + std::to_string(value)); })
                .OnUpdate([&] { log.push_back("update"); })
                .OnComplete([&] { log.push_back("complete@" + std::to_string(value)); });
  engine.frame(kFrame);  // the frame that made it doesn't count
  value = 2.f;           // moved during the delay: the tween starts from here
  run(engine, 0.375);
  EXPECT_TRUE(log.empty()) << "nothing runs during the delay";
  // Five frames: the first uses up the last of the 0.5 s delay, the other four bring the linear
  // tween to the middle of its second, so the value is 2 + 8 * 0.5 = 6.
  run(engine, 0.625);
  EXPECT_NEAR(value, 2.f + 8.f * 0.5f, 1e-4f);
  EXPECT_TRUE(t.IsActive());
  run(engine, 0.5);  // past the end
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "start@2.000000");
  EXPECT_EQ(log.back(), "complete@10.000000");
  EXPECT_EQ(log[log.size() - 2], "update") << "the final value is reported before completion";
  // One as the delay runs out (at the start value), then one per frame of the second.
  EXPECT_EQ(std::count(log.begin(), log.end(), "update"), 9);
  EXPECT_FLOAT_EQ(value, 10.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_EQ(Tween::TotalActive(), 0);
}

TEST(Tween, DefaultEaseIsOutQuadAndOutBackOvershoots) {
  Engine engine;
  GameObject* go = GameObject::Create("icon");
  // Starting from zero with a goal of one makes the scale equal to the bare curve value, so the
  // overshoot of OutBack at half time can be read straight from x.
  go->transform()->set_localScale(Vector3::zero());
  float counted = 0.f;
  Tween::Float(0.f, 100.f, 1.f, [&](float v) { counted = v; });
  Tween::Scale(go->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
  engine.frame(kFrame);
  run(engine, 0.5);
  // No ease was set on this one: OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear
  // tween would stand at 50.
  EXPECT_NEAR(counted, 75.f, 1e-3f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0876975f, 1e-4f);
  run(engine, 0.5);
  EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

TEST(Tween, DiesSilentlyWhenItsTargetIsDestroyed) {
  Engine engine;
  GameObject* go = GameObject::Create("coin");
  int updates = 0, completes = 0, kills = 0;
  Tween t = Tween::LocalMove(go->transform(), Vector3(0, 5, 0), 1.f)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
  Tween world = Tween::Move(go->transform(), Vector3(1, 1, 1), 1.f);
  engine.frame(kFrame);
  run(engine, 0.25);
  EXPECT_EQ(updates, 2);
  Destroy(go);
  engine.frame(kFrame);  // destruction happens at the end of this frame
  int before = updates;
  run(engine, 2.0);
  // Leaves room for one more update around the frame of the destruction; a tween that lived on
  // would add about one for each remaining frame of its second.
  EXPECT_LE(updates, before + 1);
  EXPECT_EQ(completes, 0);
  // Losing the target is not the same as Kill(): neither OnComplete nor OnKill is called.
  EXPECT_EQ(kills, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(world.IsActive());
  EXPECT_EQ(Tween::TotalActive(), 0);
  // On a live tween Kill(true) runs OnComplete, so a count that stays at 0 shows that the old
  // handle no longer reaches anything.
  t.Kill(true);  // on a dead tween: nothing
  EXPECT_EQ(completes, 0);
}

// A callback destroys the tween's target at once: nothing is written through it after that,
// whether the tween goes on in the same step, in Complete(), or in a loop shorter than a frame.
TEST(Tween, ACallbackDestroyingItsTargetAtOnceEndsTheTween) {
  enum Way { kOnStart, kOnStartThroughComplete, kOnStepCompleteShortLoops, kOnUpdateThroughComplete };
  for (Way way : {kOnStart, kOnStartThroughComplete, kOnStepCompleteShortLoops, kOnUpdateThroughComplete}) {
    SCOPED_TRACE(way);
    Engine engine;
    GameObject* go = GameObject::Create("icon");
    // Holds a plain pointer to an object that is gone after the first call, so the tween must not
    // call this a second time.
    auto gone = [go] { DestroyImmediate(go); };
    int updates = 0, completes = 0;
    // At 0.01 s a loop, one frame of 0.125 s spans about twelve loops; the tween has to notice the
    // lost target after the first and not play out the rest.
    Tween t = Tween::Scale(go->transform(), 2.f, way == kOnStepCompleteShortLoops ? 0.01f : 1.f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; });
    if (way == kOnStart || way == kOnStartThroughComplete) t.OnStart(gone);
    if (way == kOnStepCompleteShortLoops) t.SetLoops(-1).OnStepComplete(gone);
    // The limit of one update below holds only if this handler takes the place of the counting one
    // set above; if both ran, a single update would count two.
    if (way == kOnUpdateThroughComplete) t.OnUpdate([&] { ++updates, gone(); });
    // Complete() comes before any frame has run, so the tween has to start inside that call, and
    // OnStart fires there with the jump to the end still to come.
    if (way == kOnStartThroughComplete || way == kOnUpdateThroughComplete)
      t.Complete();
    else
      run(engine, 0.5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completes, 0);
    // Zero for three of the ways, because start and step completion are reported before the update
    // of the same step, and the tween must stop between the two.
    EXPECT_LE(updates, way == kOnUpdateThroughComplete ? 1 : 0);
    run(engine, 0.5);
    EXPECT_EQ(Tween::TotalActive(), 0);
  }
}

TEST(Tween, ValueTweenBoundWithSetTargetDiesWithIt) {
  Engine engine;
  GameObject* go = GameObject::Create("enemy");
  float speed = 40.f;
  bool completed = false;
  // A tween made of a getter and a setter knows no object by itself; SetTarget is what ties its
  // life to the enemy.
  Tween::To<float>([&] { return speed; }, [&](float v) { speed = v; }, 0.f, 1.f)
      .SetTarget(go)
      .OnComplete([&] { completed = true; });
  engine.frame(kFrame);
  Destroy(go);
  // Twice the tween's length: had it outlived the enemy, speed would have reached 0 and completed
  // would be set.
  run(engine, 2.0);
  EXPECT_FALSE(completed);
  EXPECT_GT(speed, 0.f);
}

// The traffic-car slow motion: the game slows time to 0.65 and a real-time delayed call
// restores it one real second later.
TEST(Tween, RealTimeDelayedCallFiresAfterOneRealSecondDuringSlowMotion) {
  Engine engine;
  Time::set_timeScale(0.65f);
  double firedAt = -1, scaledFiredAt = -1;
  // The test's own count of real time. It is moved on before each frame, so a callback reads the
  // time at the end of the frame it fires in.
  double clock = 0;
  Tween::DelayedCall(1.f, [&] {
    firedAt = clock;
    Time::set_timeScale(1.f);
  });
  // On scaled time: eight slow frames give 8 * 0.125 * 0.65 = 0.65 s, and the missing 0.35 s takes
  // three full-speed frames, so it fires at 1.0 + 0.375.
  Tween::DelayedCall(1.f, [&] { scaledFiredAt = clock; }, /*ignoreTimeScale=*/false);
  engine.frame(kFrame);  // the frame of the contact
  for (int i = 0; i < 40; ++i) {
    clock += kFrame;
    engine.frame(kFrame);
    // Comparing doubles with == works here because seven steps of 0.125 add up exactly. This is
    // the last frame before the call is due, so time must still be slow.
    if (clock == 0.875) {
      EXPECT_FLOAT_EQ(Time::timeScale(), 0.65f);
    }
  }
  EXPECT_DOUBLE_EQ(firedAt, 1.0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
  // 8 frames at 0.65 (0.65 s of game time), then 0.35 more at full speed.
  EXPECT_DOUBLE_EQ(scaledFiredAt, 1.375);
}

TEST(Tween, KillWithAndWithoutCompletion) {
  Engine engine;
  float a = 0, b = 0;
  int aDone = 0, bDone = 0, bKilled = 0;
  Tween ta = Tween::Float(0, 1, 1, [&](float v) { a = v; }).OnComplete([&] { ++aDone; });
  Tween tb = Tween::Float(0, 1, 1, [&](float v) { b = v; })
                 .OnComplete([&] { ++bDone; })
                 .OnKill([&] { ++bKilled; });
  engine.frame(kFrame);
  engine.frame(kFrame);
  // Jumps to the end value and runs OnComplete, although only 0.125 s have been played.
  ta.Kill(true);
  tb.Kill();
  // The second Kill finds a dead tween, which is why OnKill is still counted once.
  tb.Kill();
  run(engine, 1.0);
  EXPECT_FLOAT_EQ(a, 1.f);
  EXPECT_EQ(aDone, 1);
  EXPECT_LT(b, 0.5f);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(bKilled, 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
}

TEST(Tween, KillFromItsOwnUpdateAndKillByTarget) {
  Engine engine;
  GameObject* go = GameObject::Create("x");
  int updates = 0;
  // Declared before it is assigned so that the callback can capture it by reference and reach the
  // finished handle when it runs.
  Tween self;
  self = Tween::Float(0, 1, 1, [](float) {}).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  Tween::Scale(go->transform(), 2.f, 1.f);
  Tween::LocalMove(go->transform(), Vector3(1, 0, 0), 1.f);
  engine.frame(kFrame);
  run(engine, 0.5);
  EXPECT_EQ(updates, 2);
  // Returns how many tweens it ended: the scale and the move on this transform. The value tween
  // has no target and had already killed itself.
  EXPECT_EQ(Tween::Kill(go->transform()), 2);
  EXPECT_EQ(Tween::TotalActive(), 0);
}

TEST(Tween, LoopsRestartAndYoyo) {
  Engine engine;
  float r = 0, y = 0;
  int steps = 0;
  Tween::Float(0, 1, 0.5f, [&](float v) { r = v; })
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnStepComplete([&] { ++steps; });
  // The count covers single passes, so two yoyo loops are one trip out and one back, and the tween
  // ends at its start value.
  Tween yoyo = Tween::Float(0, 1, 0.5f, [&](float v) { y = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  engine.frame(kFrame);
  // Six frames are one loop of 0.5 s and half of the next: the restarting tween is at 0.5 on its
  // way up, the yoyo at 1 - 0.5 on its way down.
  run(engine, 0.75);
  EXPECT_NEAR(r, 0.5f, 1e-5f) << "second loop starts again from 0";
  EXPECT_NEAR(y, 0.5f, 1e-5f) << "yoyo runs back";
  run(engine, 0.25);
  EXPECT_FLOAT_EQ(y, 0.f);
  EXPECT_FALSE(yoyo.IsActive());
  run(engine, 1.0);
  EXPECT_EQ(steps, 3);
  EXPECT_FLOAT_EQ(r, 1.f);

  Tween forever = Tween::Float(0, 1, 0.25f, [](float) {}).SetLoops(-1);
  run(engine, 5.0);
  EXPECT_TRUE(forever.IsActive());
  EXPECT_GT(forever.CompletedLoops(), 10);
}

// Forever loops no frame could play out (a loop of 1e-10 s, a speed of 1e30 or infinity)
// are clamped where they are set, with a warning, and the frame ends; a NaN speed is refused.
TEST(Tween, LoopsAndSpeedsNoFrameCanPlayOutAreClampedWithAWarning) {
  struct Case {
    float duration, speed;
    float keptDuration, keptSpeed;
  } cases[] = {
      {1e-10f, 1.f, 0.001f, 1.f},
      {0.25f, 1e30f, 0.25f, 100.f},
      {0.25f, INFINITY, 0.25f, 100.f},
      {1e-10f, 1e30f, 0.001f, 100.f},
      {0.25f, std::nanf(""), 0.25f, 1.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.duration << " s at speed " << c.speed);
    Engine engine;
    LogCapture log;
    int loops = 0;
    Tween t = Tween::Float(0, 1, c.duration, [](float) {}).SetLoops(-1).SetSpeed(c.speed);
    t.OnStepComplete([&] { ++loops; });
    EXPECT_FLOAT_EQ(t.Duration(), c.keptDuration);
    // Each value that was not kept costs one warning, so the row with both out of range expects
    // two. NaN differs from every number, so the refused speed counts as well.
    EXPECT_EQ(log.count(LogLevel::Warning), (c.duration != c.keptDuration) + (c.speed != c.keptSpeed));
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_TRUE(t.IsActive());
    // Only the second frame moves the tween. At speed 100 with loops of 0.25 s that is 0.125 * 100
    // / 0.25 = 50 loops; with both values clamped it is 12500.
    const double expected = kFrame * c.keptSpeed / c.keptDuration;  // float time: within a percent
    EXPECT_NEAR(loops, expected, expected * 0.01 + 1.5);
  }
}

TEST(Tween, PausedTweenHolds) {
  Engine engine;
  float v = 0;
  Tween t = Tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
  engine.frame(kFrame);
  engine.frame(kFrame);
  t.Pause();
  run(engine, 2.0);
  EXPECT_NEAR(v, 0.125f, 1e-5f);
  t.Play();
  // The tween goes on from 0.125, so the second played here covers the 0.875 s that remain; the
  // two paused seconds are not made up.
  run(engine, 1.0);
  EXPECT_FLOAT_EQ(v, 1.f);
}

TEST(Tween, IntValueTweenRoundsAndTweensMadeInCallbacksRun) {
  Engine engine;
  int money = 100;
  bool reloaded = false;
  Tween::To<int>([&] { return money; }, [&](int v) { money = v; }, 450, 0.6f).OnComplete([&] {
    Tween::DelayedCall(0.2f, [&] { reloaded = true; });
  });
  engine.frame(kFrame);
  run(engine, 0.25);
  EXPECT_GT(money, 100);
  EXPECT_LT(money, 450);
  // The fifth counted frame passes 0.6 s and completes the tween, which creates the delayed call.
  // One more frame follows, too little for its 0.2 s.
  run(engine, 0.5);
  EXPECT_EQ(money, 450);
  EXPECT_FALSE(reloaded);
  run(engine, 0.25);
  EXPECT_TRUE(reloaded);
}

TEST(Sequence, RunsItsTimelineInOrder) {
  Engine engine;
  GameObject* go = GameObject::Create("icon");
  std::vector<std::string> log;
  float side = 0;
  Sequence s = Sequence::Create();
  // The timeline: the move fills 0 to 0.5 s with the joined value running beside it to 0.25, the
  // interval lasts until 0.75, the callback fires there, and the last move ends at 1.25.
  s.Append(Tween::LocalMove(go->transform(), Vector3(0, 2, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] {
     log.push_back("up");
   }))
      .Join(Tween::Float(0, 1, 0.25f, [&](float v) { side = v; }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { log.push_back("call"); })
      .Append(Tween::Move(go->transform(), Vector3(5, 0, 0), 0.5f).OnComplete([&] { log.push_back("away"); }));
  s.OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 0.f);  // laid out at its start
  engine.frame(kFrame);
  run(engine, 0.25);
  EXPECT_NEAR(go->transform()->localPosition().y, 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(side, 1.f);
  // Now exactly at 0.75 s: the callback at that point has fired, and the second move is only
  // beginning.
  run(engine, 0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "call"}));
  run(engine, 0.75);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "call", "away", "done"}));
  EXPECT_EQ(go->transform()->position(), Vector3(5, 0, 0));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tween::TotalActive(), 0);
}

}  // namespace
