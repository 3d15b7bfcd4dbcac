/*
 * Checks camera shake at three levels: a single shake's fade states, the component that applies
 * running shakes to its own transform, and the noise function by itself. The instance tests step
 * UpdateShake by hand, so fade values can be worked out exactly. The fixture tests go through
 * engine frames instead and compare the camera with the rest pose taken on the first frame.
 * Offsets come from noise, so those tests check bounds and a least movement, not exact positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/CameraShaker.h"
#include "engine/anim/Noise.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hr;

namespace {

constexpr float kDt = 0.05f;

// Fades in over 0.2 s and out over 0.4 s, so a 0.1 s step is half of the first and a quarter of
// the second: 0, 0.5, 1, then 0.75 and three more steps down to 0.
TEST(CameraShakeInstance, OneOffFadesInThenStraightOut) {
  CameraShakeInstance s(5.f, 1.f, 0.2f, 0.4f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::FadingIn);
  EXPECT_FLOAT_EQ(s.NormalizedFadeTime(), 0.f);
  s.UpdateShake(0.1f);
  EXPECT_NEAR(s.NormalizedFadeTime(), 0.5f, 1e-5f);
  s.UpdateShake(0.1f);
  EXPECT_FLOAT_EQ(s.NormalizedFadeTime(), 1.f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::FadingOut) << "a one-off shake never holds";
  s.UpdateShake(0.1f);
  EXPECT_NEAR(s.NormalizedFadeTime(), 0.75f, 1e-5f);
  for (int i = 0; i < 3; ++i) s.UpdateShake(0.1f);
  EXPECT_FLOAT_EQ(s.NormalizedFadeTime(), 0.f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::Inactive);
  EXPECT_EQ(s.UpdateShake(0.1f), Vector3::zero()) << "silent once faded out";
}

TEST(CameraShakeInstance, WithoutFadeInStartsAtFullStrength) {
  CameraShakeInstance s(6.f, 6.f, 0.f, 0.8f);
  EXPECT_FLOAT_EQ(s.NormalizedFadeTime(), 1.f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::FadingOut);
  // Half of the 0.8 s fade-out has passed, which leaves 0.5.
  s.UpdateShake(0.4f);
  EXPECT_NEAR(s.NormalizedFadeTime(), 0.5f, 1e-5f);
}

// Leaving out the fade-out time makes a shake that holds. Ten steps of 0.05 s cover half of the 1
// s fade-in; the next hundred run far past its end, and the strength must stop at 1.
TEST(CameraShakeInstance, SustainedHoldsUntilFadeOut) {
  CameraShakeInstance s(1.f, 1.f, 1.f);
  for (int i = 0; i < 10; ++i) s.UpdateShake(0.05f);
  EXPECT_NEAR(s.NormalizedFadeTime(), 0.5f, 1e-5f);
  for (int i = 0; i < 100; ++i) s.UpdateShake(0.05f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::Sustained);
  EXPECT_FLOAT_EQ(s.NormalizedFadeTime(), 1.f);
  s.StartFadeOut(0.5f);
  s.UpdateShake(0.25f);
  EXPECT_NEAR(s.NormalizedFadeTime(), 0.5f, 1e-5f);
  s.UpdateShake(0.25f);
  EXPECT_EQ(s.CurrentState(), CameraShakeState::Inactive);

  CameraShakeInstance now(1.f, 1.f, 0.f);
  EXPECT_EQ(now.CurrentState(), CameraShakeState::Sustained);
  now.StartFadeOut(0.f);
  EXPECT_EQ(now.CurrentState(), CameraShakeState::Inactive) << "a fade-out of 0 ends it at once";
}

// A camera under a rig, with the shaker on the camera. The engine is declared first because
// members initialise in order and the two objects are created by initialisers.
struct ShakerFixture : ::testing::Test {
  Engine engine;
  GameObject* rig = GameObject::Create("rig");
  GameObject* cam = GameObject::Create("camera");
  CameraShaker* shaker = nullptr;
  void SetUp() override {
    cam->transform()->SetParent(rig->transform(), false);
    // Must be set before the first frame below, since the tests measure offsets from this pose.
    cam->transform()->set_localPosition({0, 1, -2});
    shaker = cam->AddComponent<CameraShaker>();
    engine.frame(kDt);  // Start: takes the rest pose
  }
  void run(float seconds) {
    // The small slack stops rounding in the summed float from adding a frame: run(0.5f) gives 10
    // frames.
    for (float t = 0; t < seconds - 1e-5f; t += kDt) engine.frame(kDt);
  }
};

TEST_F(ShakerFixture, OneOffShakeMovesAroundRestAndIsRemovedOnceInactive) {
  auto s = shaker->ShakeOnce(6.f, 6.f, 0.f, 0.8f, {0.25f, 0.25f, 0.25f}, {1, 1, 1});
  float maxOffset = 0.f;
  for (int i = 0; i < 10; ++i) {
    engine.frame(kDt);
    Vector3 off = cam->transform()->localPosition() - Vector3(0, 1, -2);
    maxOffset = std::max(maxOffset, off.magnitude());
    // The limit is magnitude times influence, 6 * 0.25 = 1.5 units.
    EXPECT_LE(std::fabs(off.x), 6.f * 0.25f + 1e-4f);
    EXPECT_EQ(off, shaker->positionOffset());
  }
  EXPECT_GT(maxOffset, 0.05f) << "the camera visibly shakes";
  EXPECT_EQ(shaker->ShakeInstances().size(), 1u);
  // Brings the total to 1 s, past the 0.8 s fade-out; after the first 0.5 s the shake was still
  // listed.
  run(0.5f);
  EXPECT_TRUE(shaker->ShakeInstances().empty());
  EXPECT_EQ(cam->transform()->localPosition(), Vector3(0, 1, -2));
  EXPECT_NEAR(Quaternion::Angle(cam->transform()->localRotation(), Quaternion::identity()), 0.f, 1e-3f);
  // The caller's handle must stay readable after the shaker has dropped the shake from its list.
  EXPECT_EQ(s->CurrentState(), CameraShakeState::Inactive);
}

TEST_F(ShakerFixture, HeldShakeStaysWhileInactiveUntilMarkedForRemoval) {
  auto held = shaker->StartShake(1.f, 1.f, 1.f);
  EXPECT_EQ(held->positionInfluence, shaker->defaultPosInfluence);
  held->deleteOnInactive = false;
  run(2.f);
  EXPECT_EQ(held->CurrentState(), CameraShakeState::Sustained);
  held->StartFadeOut(0.f);
  run(0.5f);
  EXPECT_EQ(shaker->ShakeInstances().size(), 1u) << "kept while inactive";
  // An inactive shake that was kept can be started again; the 0.2 s fade-in ends well within the
  // run, and it holds once more.
  held->StartFadeIn(0.2f);
  run(0.5f);
  EXPECT_EQ(held->CurrentState(), CameraShakeState::Sustained);
  // How the follow camera stops its shake: remove once inactive, fade out.
  held->deleteOnInactive = true;
  held->StartFadeOut(0.5f);
  // At 0.3 s of the 0.5 s fade-out the shake is still active, so the removal flag has no effect
  // yet; the next run passes the end.
  run(0.3f);
  EXPECT_EQ(shaker->ShakeInstances().size(), 1u);
  run(0.5f);
  EXPECT_TRUE(shaker->ShakeInstances().empty());
}

TEST_F(ShakerFixture, InfluencesSelectPositionOrRotation) {
  // Zero position influence with a rotation influence of 2: the camera must turn without leaving
  // its rest position. The 2 s fade-out outlasts the ten frames.
  shaker->ShakeOnce(4.f, 4.f, 0.f, 2.f, Vector3::zero(), {2, 2, 2});
  float maxAngle = 0.f;
  for (int i = 0; i < 10; ++i) {
    engine.frame(kDt);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(0, 1, -2));
    maxAngle = std::max(maxAngle, Quaternion::Angle(cam->transform()->localRotation(), Quaternion::identity()));
  }
  EXPECT_GT(maxAngle, 0.1f);
  EXPECT_EQ(rig->transform()->position(), Vector3::zero()) << "only its own transform moves";
}

// A roughness or magnitude no shake can show (NaN, 1e12, infinity) is refused or clamped
// with a warning, and the shake goes on giving finite offsets for as long as it runs.
TEST(CameraShakeInstance, HostileRoughnessAndMagnitudeAreRefusedOrClamped) {
  struct Case {
    float magnitude, roughness;
    int warnings;
  } cases[] = {
      {1.f, std::nanf(""), 1}, {1.f, 1e12f, 1}, {1.f, -INFINITY, 1}, {std::nanf(""), 5.f, 1}, {INFINITY, 5.f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.magnitude << ", " << c.roughness);
    LogCapture log;
    CameraShakeInstance s(c.magnitude, c.roughness, 0.f);
    EXPECT_EQ(log.count(LogLevel::Warning), c.warnings);
    EXPECT_TRUE(std::isfinite(s.magnitude) && std::isfinite(s.roughness));
    s.roughnessModifier = 1e6f;  // the live multiplier is not checked: the noise copes
    // With no fade-out time the shake holds at full strength, so these steps cover 10 s of it.
    for (int i = 0; i < 200; ++i) {
      Vector3 v = s.UpdateShake(kDt);
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << "step " << i;
    }
  }
}

TEST(Noise, SmoothBoundedAndVaried) {
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 5000; ++i) {
    // The samples span about 68 units in steps of 0.0137, so they land at many different points
    // between whole numbers.
    float x = i * 0.0137f;
    float v = Noise::Perlin1(x);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    EXPECT_LT(std::fabs(Noise::Perlin1(x + 1e-3f) - v), 0.02f) << "continuous at " << x;
  }
  EXPECT_GE(lo, -1.f);
  EXPECT_LE(hi, 1.f);
  EXPECT_GT(hi - lo, 0.8f);
  // One period of 256 units, wherever x is: far out and non-finite inputs read within it.
  EXPECT_NEAR(Noise::Perlin1(3.25f + 256.f * 4096.f), Noise::Perlin1(3.25f), 1e-6f);
  for (float x : {1e12f, -1e30f, INFINITY, std::nanf("")}) EXPECT_TRUE(std::isfinite(Noise::Perlin1(x))) << x;
}

}  // namespace
