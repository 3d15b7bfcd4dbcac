#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "game/track/Accelerate.h"
#include "game/track/Jump.h"
#include "tests/game/player/RacerFixture.h"

namespace {

// What the racer asks of the sound manager at each moment of a race: the one-shot effect
// and the vibration.
struct Moment {
  const char* name;
  std::function<void(RacerFixture&)> setup;   // before the moment; not counted
  std::function<void(RacerFixture&)> moment;  // what is listened to
  SoundType effect;
  std::optional<hr::HapticType> haptic;
};

// Shown by its name in test names and failures, not as the bytes of its function objects.
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

hr::Collider* pad(RacerFixture& f, const std::string& tag) {
  hr::Collider* v = f.volume(tag);
  auto* j = v->gameObject()->AddComponent<Jump>();
  j->jumpGravity = -40;
  j->jumpFallSpeed = 50;
  return v;
}
void nothing(RacerFixture&) {}
auto touch(const char* tag) {
  return [tag](RacerFixture& f) { f.enter(f.volume(tag)); };
}
auto touchPad(const char* tag) {
  return [tag](RacerFixture& f) { f.enter(pad(f, tag)); };
}

const Moment kMoments[] = {
    {"JumpTrack", nothing, touch("GetJump"), SoundType::PlayerJump, std::nullopt},
    {"JumpPad", nothing, touchPad("Jump"), SoundType::PlayerJump, std::nullopt},
    {"FlipPad", nothing, touchPad("Flip"), SoundType::PlayerJump, std::nullopt},
    {"LandOnRoadAfterAJump", touchPad("Jump"), touch("Road"), SoundType::PlayerLand, hr::HapticType::MediumImpact},
    {"LandInSnowAfterAFlip", touchPad("Flip"), touch("Mount"), SoundType::PlayerLand, hr::HapticType::MediumImpact},
    {"Opponent", nothing, touch("Enemy"), SoundType::PlayerHit, hr::HapticType::MediumImpact},
    {"SpeedPad", nothing,
     [](RacerFixture& f) {
       hr::Collider* v = f.volume("Accelerate");
       v->gameObject()->AddComponent<Accelerate>();
       f.enter(v);
     },
     SoundType::PlayerSpeedup, std::nullopt},
    {"ScoreBoardLanding", nothing, touch("ScoreBoard"), SoundType::PlayerLand, hr::HapticType::Success},
    {"WinPanelTime", touch("ScoreBoard"), [](RacerFixture& f) { f.run(2.22f); }, SoundType::PlayerFinish, std::nullopt},
    {"Death", nothing, touch("Stone"), SoundType::PlayerDie, hr::HapticType::Failure},
};

// Each moment twice, on a fresh scene each time: with only its own effect given a clip, that
// one effect sounds; with every effect but its own given one, nothing sounds, so no other
// effect was asked for.
class RacerSounds : public RacerFixture, public ::testing::WithParamInterface<std::tuple<Moment, bool>> {};

TEST_P(RacerSounds, EachMomentPlaysItsEffectAndItsVibrationOnly) {
  const auto& [m, onlyItsOwn] = GetParam();
  std::shared_ptr<hr::AudioClip>* clips[] = {&sound->playerDieClip,     &sound->playerHitClip,
                                             &sound->playerJumpClip,    &sound->playerLandClip,
                                             &sound->playerSpeedupClip, &sound->playerFinishClip};
  for (int type = 0; type < 6; ++type)
    *clips[type] = (type == static_cast<int>(m.effect)) == onlyItsOwn
                       ? hr::AudioClip::Create("effect" + std::to_string(type), 44100 * 30, 1, 44100)
                       : nullptr;
  startRace();
  m.setup(*this);
  hr::Haptics::Clear();
  const int before = sound->soundSource->oneShotCount();
  m.moment(*this);
  EXPECT_EQ(sound->soundSource->oneShotCount() - before, onlyItsOwn ? 1 : 0);
  if (m.haptic) {
    EXPECT_EQ(hr::Haptics::history(), std::vector<hr::HapticType>{*m.haptic});
  } else {
    EXPECT_EQ(hr::Haptics::count(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Moments, RacerSounds, ::testing::Combine(::testing::ValuesIn(kMoments), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_Own" : "_Others");
                         });

using RacerRolling = RacerFixture;

// The rolling sound follows the racer every frame: wind while it flies, the surface's clip at
// a volume from its speed otherwise, and silence (the clip kept) from its death.
TEST_F(RacerRolling, WindInTheAirTheSurfaceOnTheGroundAndSilenceAtDeath) {
  hr::AudioSource& roll = *sound->soundSource_roll;
  hr::Collider* snow = volume("Mount");
  startRace();
  struct Case {
    float speed, max;
    bool snow;
    float volume;
  };
  for (Case c : {Case{35.f, 60.f, false, 0.5f}, Case{60.f, 60.f, false, 0.7f}, Case{8.f, 60.f, true, 0.f},
                 Case{45.f, 60.f, true, 0.7f}}) {
    SCOPED_TRACE(std::to_string(c.speed) + (c.snow ? " in snow" : " on the road"));
    ps->moveSpeed = c.speed;
    ps->maxMoveSpeed = c.max;
    if (c.snow != ps->InSnow()) c.snow ? enter(snow) : leave(snow);
    frameOnly();
    EXPECT_NEAR(roll.volume(), c.volume, 1e-4f);
    if (c.volume > 0.f) {
      EXPECT_EQ(roll.clip, c.snow ? sound->playerRollSnowClip : sound->playerRollRoadClip);
    }
  }
  enter(pad(*this, "Jump"));
  frameOnly();
  EXPECT_EQ(roll.clip, sound->playerRollFlyClip);
  EXPECT_FLOAT_EQ(roll.volume(), 1.f);
  enter(volume("Stone"));
  EXPECT_FLOAT_EQ(roll.volume(), 0.f);
  EXPECT_EQ(roll.clip, sound->playerRollFlyClip);
  EXPECT_TRUE(roll.isPlaying());
  frameOnly();
  EXPECT_FLOAT_EQ(roll.volume(), 0.f);
}

}  // namespace
