/*
 * Drives particle systems by hand and compares live counts, state and particle values with worked
 * numbers. Settings go in first, then Play starts timed emission or Emit adds particles at once,
 * and Simulate advances the clock by a chosen step. One test goes through engine.frame instead, to
 * cover the path a running game takes. Lifetimes are picked so that particles either outlast a
 * test or expire at a known step.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/graphics/ParticleSystem.h"

namespace {

using namespace hr;

// Gives each test its own engine. Systems from make() have a rate of zero, so counts come only
// from bursts and Emit unless a test sets a rate itself.
struct ParticleFixture : ::testing::Test {
  Engine engine;
  ParticleSystem* make(const char* name = "Fx", bool playOnAwake = false) {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->rateOverTime = 0.f;
    return ps;
  }
};

TEST_F(ParticleFixture, RateEmitsOverTimeAndLifetimeRetiresParticles) {
  auto* ps = make();
  ps->rateOverTime = 50.f;
  ps->startLifetime = 0.5f;
  ps->Play();
  // 50 per second times 0.02 s is one particle a step.
  for (int i = 0; i < 10; ++i) ps->Simulate(0.02f);  // 0.2 s: 10 particles
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 10) << "Stop lets live particles finish";
  // The oldest particle is now at most 0.4 s old, under its 0.5 s lifetime; the next 0.35 s takes
  // even the youngest past it.
  ps->Simulate(0.2f);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Simulate(0.35f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleFixture, BurstsFireOncePerCycleAndOneShotEnds) {
  auto* ps = make();
  ps->duration = 1.f;
  ps->looping = false;
  ps->startLifetime = 0.3f;
  // Listed out of time order on purpose: the burst at 0 must still fire first.
  ps->bursts = {{0.5f, 7}, {0.f, 3}};
  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 3) << "a burst at 0 fires on the first step";
  // The clock reaches 0.6: the first 3 have outlived their 0.3 s and the burst at 0.5 has added 7.
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 7);
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying()) << "a one-shot ends once its cycle and particles are done";

  ps->looping = true;
  ps->startLifetime = 10.f;
  ps->Play();
  // 140 * 0.02 = 2.8 s, so both bursts have fired in three cycles: 3 * (3 + 7) = 30. The 10 s
  // lifetime keeps them all alive to be counted.
  for (int i = 0; i < 140; ++i) ps->Simulate(0.02f);  // into the third cycle, past its bursts
  EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleFixture, PlayWhilePlayingDoesNotRestartAndClearEmpties) {
  auto* ps = make();
  ps->duration = 1.f;
  ps->startLifetime = 5.f;
  ps->bursts = {{0.f, 4}};
  ps->Play();
  ps->Simulate(0.1f);
  // A restart here would set the clock back, and time() would read 0.1 rather than 0.2 after the
  // next step.
  ps->Play();
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 4);
  EXPECT_NEAR(ps->time(), 0.2f, 1e-5f);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleFixture, ChildrenFlagReachesTheWholeTree) {
  auto* root = make("Root");
  auto* child = make("Child");
  child->transform()->SetParent(root->transform());
  root->Play(false);
  EXPECT_TRUE(root->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  // The root is already playing, yet the call must still reach the child.
  root->Play(true);
  EXPECT_TRUE(child->isPlaying());
  child->Emit(5);
  root->Stop(false);
  EXPECT_TRUE(child->isPlaying());
  // With no argument, Stop and Clear take the children along.
  root->Stop();
  root->Clear();
  EXPECT_FALSE(child->isPlaying());
  EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleFixture, StartDelayHoldsEmission) {
  auto* ps = make();
  ps->startDelay = 0.5f;
  ps->bursts = {{0.f, 2}};
  ps->startLifetime = 5.f;
  ps->Play();
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // 0.6 s in all, so 0.1 s past the delay: the burst at 0 counts from the delay's end, not from
  // Play.
  ps->Simulate(0.3f);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleFixture, MaxParticlesCapsEmission) {
  auto* ps = make();
  ps->maxParticles = 5;
  ps->startLifetime = 5.f;
  ps->Emit(20);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->maxParticles = -3;  // nonsense reads as none
  ps->Clear();
  ps->Emit(2);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleFixture, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
  auto* world = make("World");
  auto* local = make("Local");
  for (auto* ps : {world, local}) {
    ps->startSpeed = 0.f;
    ps->startLifetime = 5.f;
    // A box of zero size and a speed of zero put the particle exactly on the emitter, which allows
    // the exact comparisons below.
    ps->shape = ParticleShape::Box;
    ps->boxSize = Vector3::zero();
    ps->transform()->set_position({1, 2, 3});
  }
  world->simulationSpace = ParticleSpace::World;
  world->Emit(1);
  local->Emit(1);
  for (auto* ps : {world, local}) ps->transform()->set_position({10, 2, 3});
  EXPECT_EQ(world->worldPosition(world->particles()[0]), Vector3(1, 2, 3));
  EXPECT_EQ(local->worldPosition(local->particles()[0]), Vector3(10, 2, 3));
}

TEST_F(ParticleFixture, GravityColourAndSizeOverLife) {
  auto* ps = make();
  ps->simulationSpace = ParticleSpace::World;
  ps->startSpeed = 0.f;
  ps->startLifetime = 1.f;
  ps->startSize = 2.f;
  ps->gravityModifier = 1.f;
  ps->sizeOverLifetimeEnd = 0.f;
  ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
  ps->Emit(1);
  // Half of the 1 s lifetime: size goes from 2 toward 0 and alpha fades toward 0, so both stand at
  // their midpoint.
  ps->Simulate(0.5f);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(p.size, 1.f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleFixture, ConeSprayStaysInsideItsAngle) {
  auto* ps = make();
  ps->angle = 20.f;
  ps->radius = 0.f;
  ps->startLifetime = 5.f;
  // Many samples, since one direction inside the cone would say little about the limit.
  ps->Emit(200);
  for (const Particle& p : ps->particles())
    EXPECT_LE(Vector3::Angle(Vector3::forward(), p.velocity), 20.01f);
}

TEST_F(ParticleFixture, RunsHeadlessInTheFrameAndPlaysOnAwake) {
  auto* ps = make("Spray", true);
  ps->rateOverTime = 100.f;
  auto* quiet = make("Quiet");
  // Six frames make 0.1 s, about 10 particles at 100 per second; the check below asks only for
  // more than 5, which leaves room for how the first frame is counted.
  for (int i = 0; i < 6; ++i) engine.frame(1.0 / 60.0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 5);
  EXPECT_FALSE(quiet->isPlaying()) << "playOnAwake turned off right after AddComponent is in time";
  ps->set_enabled(false);
  int n = ps->particleCount();
  engine.frame(1.0 / 60.0);
  EXPECT_EQ(ps->particleCount(), n) << "a disabled system is frozen";
}

TEST_F(ParticleFixture, InstantiateCopiesSettingsNotParticles) {
  auto* ps = make();
  ps->rateOverTime = 33.f;
  ps->bursts = {{0.2f, 9}};
  ps->startLifetime = 5.f;
  // Gives the original live particles, so that zero in the copy shows they were left behind.
  ps->Emit(4);
  GameObject* copy = Instantiate(ps->gameObject());
  auto* c = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(c->rateOverTime, 33.f);
  ASSERT_EQ(c->bursts.size(), 1u);
  EXPECT_EQ(c->bursts[0].count, 9);
  EXPECT_EQ(c->particleCount(), 0);
}

}  // namespace
