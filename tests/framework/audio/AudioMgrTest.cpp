/*
 * Checks the audio manager by playing generated clips while stepping the engine in frames of an
 * eighth of a second. The fixture owns the engine and the audio module; start() creates the
 * manager, and the tests then look directly at its sources, indices and volumes. Music lives in
 * two slots, each an intro source and a loop source, which take turns so that one piece can fade
 * out under the next. Effects go round five sources, and the stored mute flags decide whether they
 * play at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Transform.h"
#include "framework/audio/AudioMgr.h"

using Korvane::Game::AudioMgr;
using Korvane::Game::BGMParts;
using Korvane::Game::InfoClip;

namespace {

constexpr double kFrame = 0.125;  // exact in binary: eight frames make one fade

std::shared_ptr<hr::AudioClip> clip(const char* name, float seconds) {
  // One channel at 8000 samples a second, so the sample count fixes the length: 0.5 s is 4000
  // samples. The lengths are chosen to end on frame borders.
  return hr::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.2f), 1, 8000);
}

class AudioMgrTest : public ::testing::Test {
 protected:
  // Not part of the set-up, because some tests must act first: store mute flags for Initialize()
  // to read, or see that no instance exists yet.
  void start() {
    AudioMgr::Initialize();
    mgr = AudioMgr::Instance();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  hr::AudioSource* intro(int slot) const { return mgr->bgmIntro[static_cast<size_t>(slot)].get(); }
  hr::AudioSource* loop(int slot) const { return mgr->bgmLoop[static_cast<size_t>(slot)].get(); }
  // Which effect source took each of the one-shots played by `play`.
  std::vector<int> sourcesUsed(int plays) {
    // Finds the source by comparing one-shot counts before and after each play. No frame runs in
    // between, so no count can fall as a clip ends; -1 means that no source took it.
    std::vector<int> used;
    for (int p = 0; p < plays; ++p) {
      std::vector<int> before;
      for (auto& s : mgr->sfx) before.push_back(s->oneShotCount());
      mgr->PlaySFX(click);
      int took = -1;
      for (size_t i = 0; i < mgr->sfx.size(); ++i)
        if (mgr->sfx[i]->oneShotCount() > before[i]) took = static_cast<int>(i);
      used.push_back(took);
    }
    return used;
  }

  hr::Engine engine;
  // The order of these members matters: the module is added to the engine declared above it, and
  // the engine is destroyed after everything below it.
  hr::AudioModule* audio = engine.addModule<hr::AudioModule>(engine);
  AudioMgr* mgr = nullptr;
  std::shared_ptr<hr::AudioClip> click = clip("click", 0.5f);
  BGMParts a{clip("introA", 2.f), clip("loopA", 4.f)};
  BGMParts b{clip("introB", 1.f), clip("loopB", 3.f)};
};

TEST_F(AudioMgrTest, InitializeMakesThePersistentObjectAndItsSources) {
  EXPECT_EQ(AudioMgr::Instance(), nullptr);
  start();
  ASSERT_NE(mgr, nullptr);
  hr::GameObject* go = mgr->gameObject();
  EXPECT_EQ(go->name(), "[AudioMgr]");
  EXPECT_TRUE(go->persistent());
  std::vector<std::string> names;
  for (auto* child : go->transform()->children()) names.push_back(child->gameObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Intro0", "Loop0", "Intro1", "Loop1", "SFX0", "SFX1", "SFX2", "SFX3",
                                             "SFX4", "Sting", "Voice"}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(intro(i)->loop);
    EXPECT_TRUE(loop(i)->loop);
  }
  EXPECT_EQ(mgr->sfx.size(), 5u);
  // The stored states were applied (and stored) before the first frame.
  EXPECT_EQ(hr::PlayerPrefs::GetInt("BGMMute", -1), 0);
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(hr::PlayerPrefs::GetInt("SFXMute", -1), 0);

  engine.scenes().add("Next", [](hr::Engine&) {});
  // The slot index starts at 0 and is moved on before use, so the first piece plays in slot 1.
  mgr->SetBGMusic(&a);
  engine.loadSceneNow("Next");
  frames(1);
  EXPECT_EQ(AudioMgr::Instance(), mgr);
  EXPECT_TRUE(intro(1)->isPlaying()) << "the music goes on across a load";
}

TEST_F(AudioMgrTest, StoredMutesGateEverySource) {
  hr::PlayerPrefs::SetInt("SFXMute", 1);
  hr::PlayerPrefs::SetInt("BGMMute", 1);
  start();
  for (auto& s : mgr->sfx) EXPECT_TRUE(s->mute);
  EXPECT_TRUE(mgr->sting->mute && mgr->voice->mute);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(intro(i)->mute && loop(i)->mute);
  EXPECT_FALSE(mgr->IsSFXEnabled());
  EXPECT_FALSE(mgr->IsBGMusicEnabled());

  // The stored state decides, not the source's own flag.
  for (auto& s : mgr->sfx) s->mute = false;
  EXPECT_EQ(sourcesUsed(2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(mgr->sfxIndex, 0);

  mgr->SetSFXActive(true);
  EXPECT_EQ(hr::PlayerPrefs::GetInt("SFXMute"), 0);
  EXPECT_FALSE(mgr->sfx[2]->mute);
  // The two refused plays left the index at 0, so the first effect after unmuting goes to source 1
  // as if they had not happened.
  EXPECT_EQ(sourcesUsed(1), std::vector<int>{1});
  mgr->SetBGMusicActive(true);
  EXPECT_EQ(hr::PlayerPrefs::GetInt("BGMMute"), 0);
  EXPECT_FALSE(loop(1)->mute);
}

TEST_F(AudioMgrTest, EffectsGoRoundTheSourcesFromTheSecond) {
  start();
  // The index moves on before each play and wraps after the fifth source, so the first round
  // begins at 1 and reaches 0 last.
  EXPECT_EQ(sourcesUsed(6), (std::vector<int>{1, 2, 3, 4, 0, 1}));

  mgr->PlaySFX(click, 3.f, 1.5f);
  EXPECT_FLOAT_EQ(mgr->sfx[2]->pitch(), 1.5f);
  InfoClip empty;
  mgr->PlaySFX(&empty, 1.f);
  mgr->PlaySFX(nullptr, 1.f);
  mgr->PlaySFX(std::shared_ptr<hr::AudioClip>());
  EXPECT_EQ(mgr->sfxIndex, 2) << "nothing to play moves nothing on";
  InfoClip quiet{click, 0.25f};
  mgr->PlaySFX(&quiet, 0.5f);
  // One from the round of six and one from this play; no frame has run since, so both still count.
  EXPECT_EQ(mgr->sfx[3]->oneShotCount(), 2);
}

TEST_F(AudioMgrTest, StingsAndVoicesReplaceWhatTheyPlay) {
  start();
  auto other = clip("other", 0.5f);
  // Set on purpose, to show that PlaySting turns looping off.
  mgr->sting->loop = true;
  mgr->PlaySting(click);
  mgr->PlaySting(other);
  EXPECT_FALSE(mgr->sting->loop);
  EXPECT_EQ(mgr->sting->clip, other);
  EXPECT_TRUE(mgr->sting->isMainPlaying());
  mgr->PlayVoice(click);
  EXPECT_EQ(mgr->voice->clip, click);
  // 0.625 s is longer than either half-second clip, so a sting that still looped would be heard
  // playing here.
  frames(5);
  EXPECT_FALSE(mgr->sting->isPlaying()) << "the first sting did not play on under the second";
}

// The loop waits on the audio clock for the intro's last sample; both fade in over a second.
TEST_F(AudioMgrTest, TheLoopFollowsTheIntroWithoutAGap) {
  start();
  // Taken with no frame between it and SetBGMusic, so the loop is due exactly one intro length
  // later, at t0 + 2.0.
  const double t0 = hr::AudioSettings::dspTime();
  mgr->SetBGMusic(&a);
  EXPECT_EQ(mgr->bgmIndex, 1);
  EXPECT_TRUE(intro(1)->isMainPlaying());
  ASSERT_TRUE(loop(1)->scheduledStart());
  EXPECT_DOUBLE_EQ(*loop(1)->scheduledStart(), t0 + 2.0);
  EXPECT_EQ(intro(1)->volume(), 0.f);
  EXPECT_EQ(loop(1)->volume(), 0.f);
  frames(4);
  EXPECT_FLOAT_EQ(intro(1)->volume(), 0.5f);
  EXPECT_FLOAT_EQ(loop(1)->volume(), 0.5f);
  frames(4);
  EXPECT_EQ(intro(1)->volume(), 1.f);
  EXPECT_EQ(mgr->fadeCount(), 0);
  frames(7);  // 1.875 s into the intro
  EXPECT_TRUE(intro(1)->isPlaying());
  EXPECT_TRUE(loop(1)->scheduledStart());
  // Seventeen frames in all, 2.125 s: the loop began at 2.0 and stands at 0.125, although no frame
  // ended at the moment it was scheduled for by chance of the frame rate.
  frames(2);  // 2.125 s
  EXPECT_FALSE(intro(1)->isPlaying());
  EXPECT_FALSE(loop(1)->scheduledStart());
  EXPECT_TRUE(loop(1)->isPlaying());
  EXPECT_NEAR(loop(1)->time(), 0.125f, 1e-4f) << "on time, however the frames fell";

  // Without an intro the loop starts at once.
  BGMParts loopOnly{nullptr, clip("loopC", 1.f)};
  mgr->SetBGMusic(&loopOnly);
  EXPECT_TRUE(loop(0)->isMainPlaying());
  EXPECT_FALSE(intro(0)->isPlaying());
}

TEST_F(AudioMgrTest, ANewPieceFadesInWhileTheOldFadesOut) {
  start();
  mgr->SetBGMusic(&a);
  // A is 1.25 s in: its own fade has ended, so it falls from full volume, and its two-second intro
  // is still playing.
  frames(10);
  mgr->SetBGMusic(&b);
  EXPECT_EQ(mgr->bgmIndex, 0) << "the slots alternate";
  EXPECT_EQ(intro(0)->clip, b.intro);
  frames(4);
  EXPECT_FLOAT_EQ(intro(1)->volume(), 0.5f);
  EXPECT_FLOAT_EQ(intro(0)->volume(), 0.5f);
  frames(4);
  EXPECT_FALSE(intro(1)->isPlaying());
  EXPECT_FALSE(loop(1)->isPlaying());
  EXPECT_FALSE(loop(1)->scheduledStart()) << "the old loop's start was cancelled with it";
  EXPECT_TRUE(loop(0)->isPlaying()) << "B's loop took over from its one-second intro";
}

TEST_F(AudioMgrTest, AnEmptyPieceFadesToSilence) {
  start();
  BGMParts loopOnly{nullptr, clip("loopC", 1.f)};
  mgr->SetBGMusic(&loopOnly);
  frames(12);
  // Null counts as an empty piece: the slot index still moves on, to 0, but nothing is started
  // there.
  mgr->SetBGMusic(nullptr);
  frames(4);
  EXPECT_FLOAT_EQ(loop(1)->volume(), 0.5f);
  EXPECT_FALSE(intro(1)->isPlaying()) << "an intro that ended is left alone";
  frames(4);
  EXPECT_FALSE(loop(1)->isPlaying());
  EXPECT_FALSE(loop(0)->isPlaying());
  EXPECT_EQ(mgr->bgmIndex, 0);
}

// A piece back within a second of leaving must not be stopped by its own fade-out.
TEST_F(AudioMgrTest, APieceComingBackSurvivesItsFadeOut) {
  start();
  mgr->SetBGMusic(&a);
  frames(2);
  mgr->SetBGMusic(&b);
  frames(2);
  // A returns to slot 1, where its fade-out still has 0.75 s to go; the stop at the end of that
  // fade has to be dropped.
  mgr->SetBGMusic(&a);
  EXPECT_EQ(mgr->bgmIndex, 1);
  // One second is longer than what was left of the old fade, so a forgotten stop would have struck
  // by now.
  frames(8);
  EXPECT_TRUE(intro(1)->isPlaying());
  EXPECT_EQ(intro(1)->volume(), 1.f);
  EXPECT_EQ(loop(1)->volume(), 1.f);
  EXPECT_TRUE(loop(1)->scheduledStart());
  EXPECT_FALSE(intro(0)->isPlaying());
  EXPECT_FALSE(loop(0)->isPlaying());
  frames(9);
  EXPECT_TRUE(loop(1)->isPlaying());
}

TEST_F(AudioMgrTest, FadesRunOnScaledTime) {
  start();
  engine.time().timeScale = 0.5f;
  mgr->SetBGMusic(&a);
  // Eight frames are one real second but half a second of game time, so the fade is halfway; at
  // scale 0 it stands still.
  frames(8);
  EXPECT_NEAR(intro(1)->volume(), 0.5f, 1e-4f);
  engine.time().timeScale = 0.f;
  frames(8);
  EXPECT_NEAR(intro(1)->volume(), 0.5f, 1e-4f);
}

}  // namespace
