/*
 * Checks the sound clips first as raw samples, then as wired into the race scene. The first test
 * measures length, peak and sample steps for each row of a table; the second adds the modules,
 * registers and loads the scene, and lets the Autopilot play until the rolling loop can be heard.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/autopilot/Autopilot.h"
#include "content/scene/GameScenes.h"
#include "content/art/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "game/ui/SoundManager.h"

namespace {

TEST(SoundBank, EveryClipIsAudibleAndInRangeAndTheLoopsJoinSmoothly) {
  const SoundBank::Clips& c = SoundBank::Get();
  struct Case {
    const char* name;
    std::shared_ptr<hr::AudioClip> clip;
    // Selects the seam check below, as a clip played once never joins its end to its start.
    bool loops;
  };
  const Case cases[] = {{"music", c.music, true},       {"die", c.die, false},         {"hit", c.hit, false},
                        {"jump", c.jump, false},        {"land", c.land, false},       {"speedup", c.speedup, false},
                        {"finish", c.finish, false},    {"rollRoad", c.rollRoad, true}, {"rollSnow", c.rollSnow, true},
                        {"rollFly", c.rollFly, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_TRUE(k.clip);
    EXPECT_EQ(k.clip->channels(), 1);
    EXPECT_GT(k.clip->length(), 0.1f);
    const std::vector<float>& d = k.clip->data();
    // step is the largest jump between neighbouring samples. Samples 0, 0.3, 0.1 give a peak and a
    // step of 0.3, and their seam of 0.1 would pass.
    float peak = 0.f, step = 0.f;
    for (size_t i = 0; i < d.size(); ++i) {
      // Checked before the maxima, because std::max(peak, NaN) keeps peak and would hide a bad
      // sample.
      ASSERT_TRUE(std::isfinite(d[i]));
      peak = std::max(peak, std::fabs(d[i]));
      if (i > 0) step = std::max(step, std::fabs(d[i] - d[i - 1]));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.f);
    // A loop's seam is no bigger a jump than the clip makes anywhere else.
    if (k.loops) {
      EXPECT_LE(std::fabs(d.front() - d.back()), step + 1e-4f);
    }
  }
}

TEST(SoundBank, TheRaceSceneWiresItsSoundsAndTheRollingLoopRunsOnceTheRaceStarts) {
  hr::Engine engine;
  hr::PhysicsWorld::of(engine);
  hr::TweenModule::Of(engine);
  engine.addModule<hr::UiModule>(engine);
  RegisterGameScenes(engine);
  engine.loadSceneNow("MainScene");
  SoundManager* sm = SoundManager::S();
  ASSERT_TRUE(sm);
  EXPECT_EQ(sm->playerRollRoadClip, SoundBank::Get().rollRoad);
  EXPECT_EQ(sm->playerLandClip, SoundBank::Get().land);
  EXPECT_TRUE(sm->bgmSource->loop);
  EXPECT_TRUE(sm->soundSource_roll->loop);
  EXPECT_FALSE(sm->soundSource->loop);

  engine.input().addSource(std::make_shared<Autopilot>(engine));
  // 90 frames are 1.5 seconds, within which the Autopilot must have started the race and the road
  // loop must be playing.
  for (int f = 0; f < 90; ++f) engine.frame(1.0 / 60.0);
  EXPECT_TRUE(sm->bgmSource->isPlaying());
  EXPECT_TRUE(sm->soundSource_roll->isPlaying());
  EXPECT_EQ(sm->soundSource_roll->clip, SoundBank::Get().rollRoad);
  EXPECT_GT(sm->soundSource_roll->volume(), 0.f);
}

}  // namespace
