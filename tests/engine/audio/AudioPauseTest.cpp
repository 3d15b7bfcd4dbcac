#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"

using namespace hr;

namespace {

// A device-like backend: its clock runs on its own (as a sound card's does, paused game or
// not), and it records what the module asks of each voice.
struct WallClockBackend : SilentAudioBackend {
  double* now;
  std::vector<std::pair<int, bool>>* pauses;
  WallClockBackend(double* n, std::vector<std::pair<int, bool>>* p) : now(n), pauses(p) {}
  double clock() const override { return *now; }
  void advance(double) override {}
  void pause(int voice, bool paused) override { pauses->emplace_back(voice, paused); }
};

// Paused, the music holds its place, even though the device's clock runs on, and picks up
// there on resuming; a sound scheduled during the pause comes that much later.
TEST(GamePause, SoundsHoldWhileTheGameIsPaused) {
  double now = 0.0;
  std::vector<std::pair<int, bool>> pauses;
  Engine engine;
  engine.addModule<AudioModule>(engine, std::make_unique<WallClockBackend>(&now, &pauses));
  auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
  src->clip = AudioClip::FromSamples("song", std::vector<float>(8000 * 10, 0.1f), 1, 8000);
  src->loop = true;
  src->Play();
  auto* later = GameObject::Create("jingle")->AddComponent<AudioSource>();
  later->clip = AudioClip::FromSamples("jingle", std::vector<float>(16000, 0.1f), 1, 8000);
  later->PlayScheduled(2.0);
  auto frame = [&](double dt) {
    now += dt;
    engine.frame(dt);
  };
  frame(0.5);
  frame(0.5);
  EXPECT_NEAR(src->time(), 1.0f, 1e-4f);

  now += 0.25;  // the pause comes between frames
  engine.setPaused(true);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_TRUE(pauses[0].second);
  for (int i = 0; i < 30; ++i) frame(0.5);  // 15 s paused
  EXPECT_NEAR(src->time(), 1.25f, 1e-4f);
  EXPECT_TRUE(src->isPlaying()) << "held, not stopped: the game sees no change";
  engine.setPaused(false);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_FALSE(pauses[1].second);
  frame(0.5);
  EXPECT_NEAR(src->time(), 1.75f, 1e-4f);
  EXPECT_EQ(later->time(), 0.f) << "its start moved on by the 15 s of pause";
  frame(0.5);
  EXPECT_TRUE(later->isPlaying());
  EXPECT_NEAR(later->time(), 0.25f, 1e-4f) << "it began 2 s of game time after it was asked for";
}

}  // namespace
