/*
 * Plays sources and clips on the silent backend and checks what they report as engine frames pass.
 * No sound or real time is involved: the audio clock moves only when a test runs frames, so
 * positions can be worked out exactly. Most tests share a fixture that holds an engine, its audio
 * module and one source; the last two build what they need themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace hr;

namespace {

// Clip ends and scheduled starts below can therefore fall exactly on a frame edge: a 0.5 s clip
// lasts four frames.
constexpr double kFrame = 0.125;  // exact in binary

// Mono sine at half amplitude. The length is cut to whole samples: 0.5 s at 8000 Hz gives 4000.
std::shared_ptr<AudioClip> tone(const char* name, float seconds, int rate = 8000) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.2f);
  return AudioClip::FromSamples(name, std::move(s), 1, rate);
}

// Members are built in declaration order, which matters here: the engine must exist before the
// module is added to it and before the source is created.
struct SilentAudio : ::testing::Test {
  Engine engine;
  AudioModule* audio = engine.addModule<AudioModule>(engine);
  AudioSource* src = GameObject::Create("speaker")->AddComponent<AudioSource>();
  void run(double seconds) {
    // The small slack keeps rounding in the sum from adding a frame. A length between frames is
    // rounded up: 0.3 s runs three frames.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
  }
};

TEST_F(SilentAudio, PlayEndsWhenTheClipHasPlayedThrough) {
  EXPECT_STREQ(audio->backendName(), "silent");
  src->clip = tone("hit", 0.5f);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  run(0.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
  run(0.25);
  EXPECT_FALSE(src->isPlaying());
  // The finished voice must also be gone from the module, not just reported as stopped.
  EXPECT_EQ(audio->voiceCount(), 0);

  src->set_pitch(2.f);  // twice as fast: half as long
  src->Play();
  run(0.25);
  EXPECT_FALSE(src->isPlaying());

  src->Play();  // without a clip nothing starts
  // The source is still playing at this point, so the next Play has to end the old voice even
  // though it can't start a new one.
  src->clip = nullptr;
  src->Play();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentAudio, LoopingAndMutedSourcesKeepPlaying) {
  src->clip = tone("roll", 0.5f);
  src->loop = true;
  src->mute = true;
  src->Play();
  run(1.25);
  EXPECT_TRUE(src->isPlaying());
  // 1.25 s is two full rounds of the 0.5 s clip plus 0.25 s.
  EXPECT_NEAR(src->time(), 0.25f, 1e-4f) << "the position wraps";
  src->loop = false;
  run(0.25);
  EXPECT_FALSE(src->isPlaying()) << "a loop switched off ends at the clip's end";
}

TEST_F(SilentAudio, OneShotsOverlapAndOnlyStopEndsThem) {
  auto hit = tone("hit", 0.5f);
  src->clip = tone("music", 4.f);
  src->Play();
  src->PlayOneShot(hit);
  run(0.25);
  src->PlayOneShot(hit, 0.5f);
  EXPECT_EQ(src->oneShotCount(), 2);
  src->Play();  // restarting the main voice leaves the one-shots alone
  EXPECT_EQ(src->oneShotCount(), 2);
  EXPECT_NEAR(src->time(), 0.f, 1e-6f);
  // At 0.5 s the first one-shot has run out, while the second, begun at 0.25 s, has 0.25 s left.
  run(0.25);
  EXPECT_EQ(src->oneShotCount(), 1);
  src->Stop();
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_FALSE(src->isPlaying());

  auto* fx = GameObject::Create("fx")->AddComponent<AudioSource>();
  fx->loop = true;  // one-shots never loop
  fx->PlayOneShot(hit);
  EXPECT_TRUE(fx->isPlaying()) << "a one-shot alone counts as playing";
  run(0.5);
  EXPECT_FALSE(fx->isPlaying());
}

// How music follows an intro without a gap: the loop is scheduled at the intro's end.
TEST_F(SilentAudio, ScheduledStartHappensOnTheAudioClock) {
  auto* loopSrc = GameObject::Create("loop")->AddComponent<AudioSource>();
  src->clip = tone("intro", 0.75f);
  loopSrc->clip = tone("loop", 1.f);
  loopSrc->loop = true;
  run(0.5);
  double start = AudioSettings::dspTime();
  EXPECT_DOUBLE_EQ(start, 0.5);
  src->Play();
  // The intro starts at 0.5 and lasts 0.75 s, so the loop is due at 1.25. The clock reads 1.0
  // after the next run, 1.25 after the one that follows, and 1.5 once the loop is 0.25 s in.
  loopSrc->PlayScheduled(start + src->clip->length());
  EXPECT_TRUE(loopSrc->isPlaying()) << "waiting for its start counts as playing";
  run(0.5);
  EXPECT_FLOAT_EQ(loopSrc->time(), 0.f);
  run(0.25);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(loopSrc->isPlaying());
  EXPECT_NEAR(loopSrc->time(), 0.f, 1e-6f);
  run(0.25);
  EXPECT_NEAR(loopSrc->time(), 0.25f, 1e-6f);

  // A start found late begins that far into the clip; one in the past starts now.
  src->PlayScheduled(AudioSettings::dspTime() + 0.0625);
  // The start lies half a frame ahead, at 1.5625; the frame ends at 1.625, which leaves the
  // position at 0.0625.
  run(0.125);
  EXPECT_NEAR(src->time(), 0.0625f, 1e-6f);
  src->PlayScheduled(0.0);
  EXPECT_NEAR(src->time(), 0.f, 1e-6f);
  run(0.125);
  EXPECT_NEAR(src->time(), 0.125f, 1e-6f);

  src->PlayDelayed(0.25f);
  // This ends exactly on the delayed start, so the position is still zero.
  run(0.25);
  EXPECT_NEAR(src->time(), 0.f, 1e-6f);
  run(0.125);
  EXPECT_NEAR(src->time(), 0.125f, 1e-6f);
}

// If playback followed the scale, 0.5 s of frames would move it by only 0.125 s and the clip would
// still be playing.
TEST_F(SilentAudio, ClockAndPlaybackIgnoreTheTimeScale) {
  src->clip = tone("hit", 0.5f);
  Time::set_timeScale(0.25f);
  src->Play();
  run(0.5);
  EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 0.5);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentAudio, PauseHoldsThePosition) {
  src->clip = tone("music", 2.f);
  src->Play();
  run(0.5);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  run(1.0);
  EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
  src->UnPause();
  run(0.25);
  EXPECT_NEAR(src->time(), 0.75f, 1e-4f);
  EXPECT_TRUE(src->isPlaying());

  // The listener's pause is a static switch, not a call on the source, yet the source holds its
  // position under it just the same.
  AudioListener::set_pause(true);
  run(0.5);
  EXPECT_NEAR(src->time(), 0.75f, 1e-4f);
  AudioListener::set_pause(false);
  run(0.25);
  EXPECT_NEAR(src->time(), 1.f, 1e-4f);
}

TEST_F(SilentAudio, DisabledOrDestroyedSourcesFallSilent) {
  LogCapture log;
  src->clip = tone("music", 2.f);
  src->Play();
  src->PlayOneShot(src->clip);
  // Disabling ends the main voice and the one-shot together; a Play while disabled starts nothing
  // and logs a warning.
  src->set_enabled(false);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(log.count(LogLevel::Warning), 1);
  src->set_enabled(true);

  src->PlayOneShot(nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning), 2);

  src->Play();
  // Destroy takes effect at the end of a frame, so frames must run before the count. The clip
  // lasts 2 s and can't have ended by itself.
  Destroy(src->gameObject());
  run(0.25);
  EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(SilentAudio, PlayOnAwakeStartsWhenTheSceneIsBuilt) {
  // Between beginBuild and endBuild Awake is held back, so it sees the clip and playOnAwake set
  // after AddComponent. The first source leaves playOnAwake at its default, which is on.
  engine.beginBuild();
  auto* music = GameObject::Create("bgm")->AddComponent<AudioSource>();
  music->clip = tone("music", 1.f);
  auto* quiet = GameObject::Create("fx")->AddComponent<AudioSource>();
  quiet->clip = music->clip;
  quiet->playOnAwake = false;
  engine.endBuild();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
}

// No module is added here, yet one must be there after Play. The two frames cover the 0.25 s clip.
TEST(AudioModule, FirstUseAddsASilentModule) {
  Engine engine;
  auto* s = GameObject::Create("x")->AddComponent<AudioSource>();
  s->clip = tone("c", 0.25f);
  s->Play();
  ASSERT_NE(engine.module<AudioModule>(), nullptr);
  EXPECT_STREQ(engine.module<AudioModule>()->backendName(), "silent");
  engine.frame(kFrame);
  engine.frame(kFrame);
  EXPECT_FALSE(s->isPlaying());
}

TEST(AudioClip, FormatsAndConversion) {
  LogCapture log;
  // Refused in turn: three values don't divide into two channels, three channels are not
  // supported, and a rate of zero gives no length. Each logs one error.
  EXPECT_EQ(AudioClip::FromSamples("bad", {0.f, 0.f, 0.f}, 2, 44100), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("bad", {0.f}, 3, 44100), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("bad", {0.f}, 1, 0), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error), 3);

  // Four values in two channels make two samples per channel, 0.5 s at 4 Hz. Full scale is 32768,
  // so 32767 comes just short of 1 and needs the tolerance.
  auto c = AudioClip::FromPcm16("pcm", {32767, -32768, 0, 16384}, 2, 4);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->samples(), 2);
  EXPECT_FLOAT_EQ(c->length(), 0.5f);
  EXPECT_NEAR(c->data()[0], 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(c->data()[1], -1.f);
  EXPECT_EQ(c->pcm16()[3], 16384);

  auto blank = AudioClip::Create("blank", 4, 1, 8);
  const float two[] = {2.f, NAN};
  // The last argument is the offset: two samples at 2 fill the clip of four, while at 3 they would
  // need a fifth.
  EXPECT_TRUE(blank->SetData(two, 2, 2));
  EXPECT_FLOAT_EQ(blank->data()[2], 1.f) << "clamped";
  EXPECT_FLOAT_EQ(blank->data()[3], 0.f) << "not-a-number is silence";
  EXPECT_FALSE(blank->SetData(two, 2, 3)) << "would run past the end";
  EXPECT_EQ(blank->version(), 1u);
}

}  // namespace
