/*
 * Drives a SoundManager on three real audio sources with made-up clips, and reads back which clip
 * is loaded, whether a source runs and at what volume. The UIManager beside it holds the sound and
 * buzz switches; the tests flip them mostly through its click handlers, then check how the
 * manager's next calls behave.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/haptics/Haptics.h"
#include "game/ui/SoundManager.h"
#include "game/ui/UIManager.h"

namespace {

// Members are built in declaration order, so the engine exists before the objects and clips are
// created.
struct SoundFixture : ::testing::Test {
  hr::Engine engine;
  hr::GameObject* go = hr::GameObject::Create("Sound");
  SoundManager* sm = go->AddComponent<SoundManager>();
  UIManager* ui = hr::GameObject::Create("UI")->AddComponent<UIManager>();
  std::shared_ptr<hr::AudioClip> road = clip("road"), snow = clip("snow"), fly = clip("fly");

  SoundFixture() {
    // The haptics history is static and outlives a test, while one test compares it whole, so
    // earlier entries must go.
    hr::Haptics::Clear();
    sm->bgmSource = go->AddComponent<hr::AudioSource>();
    sm->soundSource = go->AddComponent<hr::AudioSource>();
    sm->soundSource_roll = go->AddComponent<hr::AudioSource>();
    // With playOnAwake off, a source that plays does so because the manager started it.
    for (auto* s : {sm->bgmSource.get(), sm->soundSource.get(), sm->soundSource_roll.get()}) s->playOnAwake = false;
    sm->bgmMain = clip("music", 44100 * 10);
    sm->playerHitClip = clip("hit");
    sm->playerRollRoadClip = road;
    sm->playerRollSnowClip = snow;
    sm->playerRollFlyClip = fly;
  }
  static std::shared_ptr<hr::AudioClip> clip(const char* name, int frames = 44100) {
    return hr::AudioClip::Create(name, frames, 1, 44100);
  }
  hr::AudioSource& roll() { return *sm->soundSource_roll; }
};

TEST_F(SoundFixture, RollingReloadsItsClipOnlyWhenTheSurfaceChanges) {
  sm->PlayRollSound(0.f, SoundType::PlayerRollSnow);  // silent: starts nothing, loads nothing
  EXPECT_FALSE(roll().isPlaying());
  EXPECT_EQ(roll().clip, nullptr);

  sm->PlayRollSound(0.5f, SoundType::PlayerRollRoad);
  EXPECT_EQ(roll().clip, road);
  EXPECT_TRUE(roll().isPlaying());
  roll().clip = fly;  // a reload would put the road clip back
  sm->PlayRollSound(0.6f, SoundType::PlayerRollRoad);
  EXPECT_EQ(roll().clip, fly);
  sm->PlayRollSound(0.6f, SoundType::PlayerRollSnow);
  EXPECT_EQ(roll().clip, snow);
  EXPECT_TRUE(roll().isPlaying());
  // Volume 0 with a new surface only mutes: the snow clip stays loaded although the fly type was
  // passed.
  sm->PlayRollSound(0.f, SoundType::PlayerRollFly);
  EXPECT_EQ(roll().clip, snow);
  EXPECT_FLOAT_EQ(roll().volume(), 0.f);
}

TEST_F(SoundFixture, SoundOffSilencesEverythingButTheMusicKeepsRunning) {
  sm->PlayBgmMain();
  EXPECT_TRUE(sm->bgmSource->isPlaying());
  sm->PlayRollSound(0.4f, SoundType::PlayerRollRoad);
  ui->OnSoundBtnClick();  // off
  EXPECT_TRUE(sm->bgmSource->isPlaying());
  EXPECT_FLOAT_EQ(sm->bgmSource->volume(), 0.f);
  // With sound off the call changes nothing: the source keeps volume 0.4 and the road clip from
  // the call before.
  sm->PlayRollSound(0.7f, SoundType::PlayerRollSnow);
  EXPECT_FLOAT_EQ(roll().volume(), 0.4f);
  EXPECT_EQ(roll().clip, road);
  sm->PlaySound(SoundType::PlayerHit);
  EXPECT_EQ(sm->soundSource->oneShotCount(), 0);
  ui->OnSoundBtnClick();  // on again, where the music is
  EXPECT_FLOAT_EQ(sm->bgmSource->volume(), 1.f);
  sm->PlaySound(SoundType::PlayerHit);
  sm->PlaySound(SoundType::PlayerRollRoad);  // a rolling type is no one-shot
  EXPECT_EQ(sm->soundSource->oneShotCount(), 1);
}

TEST_F(SoundFixture, SoundOffAtStartPlaysNoMusicUntilSwitchedOn) {
  // Setting the field directly runs no click handler, so the music is asked for with sound already
  // off.
  ui->soundOn = false;
  sm->PlayBgmMain();
  EXPECT_FALSE(sm->bgmSource->isPlaying());
  // The source never started, so switching on has to start it, not just raise its volume.
  ui->OnSoundBtnClick();
  EXPECT_TRUE(sm->bgmSource->isPlaying());
}

TEST_F(SoundFixture, VibrationKindsAndTheirSwitch) {
  sm->DoBuzz(BuzzType::Hit);
  sm->DoBuzz(BuzzType::Die);
  sm->DoBuzz(BuzzType::Win);
  EXPECT_EQ(hr::Haptics::history(),
            (std::vector<hr::HapticType>{hr::HapticType::MediumImpact, hr::HapticType::Failure,
                                         hr::HapticType::Success}));
  ui->OnBuzzBtnClick();
  sm->DoBuzz(BuzzType::Hit);
  sm->PlaySound(SoundType::PlayerHit);
  // Still the three from above: the switch blocked the fourth buzz, while the hit sound played
  // regardless.
  EXPECT_EQ(hr::Haptics::count(), 3);
  EXPECT_EQ(sm->soundSource->oneShotCount(), 1);
}

}  // namespace
