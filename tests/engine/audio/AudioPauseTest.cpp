#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/SilentAudioBackend.h"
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
  // Starts at a frame, as a backend that cannot place a start ahead does.
  bool schedule(int, const std::shared_ptr<AudioClip>&, double, const VoiceMix&) override { return false; }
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

// A backend that places scheduled starts itself is handed the exact wait at once, holds it
// through a pause, and is not asked to start the voice again when its time comes.
TEST(GamePause, ABackendScheduledStartWaitsOutThePause) {
  struct Scheduling : WallClockBackend {
    using WallClockBackend::WallClockBackend;
    std::vector<double> delays;
    int starts = 0;
    bool schedule(int, const std::shared_ptr<AudioClip>&, double delay, const VoiceMix&) override {
      delays.push_back(delay);
      return true;
    }
    void start(int, const std::shared_ptr<AudioClip>&, float, const VoiceMix&) override { ++starts; }
  };
  double now = 0.0;
  std::vector<std::pair<int, bool>> pauses;
  Engine engine;
  auto owned = std::make_unique<Scheduling>(&now, &pauses);
  Scheduling* backend = owned.get();
  engine.addModule<AudioModule>(engine, std::move(owned));
  auto* src = GameObject::Create("loop")->AddComponent<AudioSource>();
  src->clip = AudioClip::FromSamples("loop", std::vector<float>(8000, 0.1f), 1, 8000);
  now = 0.5;
  src->PlayScheduled(2.0);
  ASSERT_EQ(backend->delays.size(), 1u);
  EXPECT_DOUBLE_EQ(backend->delays[0], 1.5);
  EXPECT_EQ(src->scheduledStart(), 2.0);
  engine.setPaused(true);
  now += 10.0;
  engine.setPaused(false);
  EXPECT_EQ(pauses, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
  EXPECT_EQ(src->scheduledStart(), 12.0);
  now = 12.25;
  engine.frame(0.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FALSE(src->scheduledStart());
  EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
  EXPECT_EQ(backend->starts, 0);
}

}  // namespace
