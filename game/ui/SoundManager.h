#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "framework/singleton/TMonoSingleton.h"
#include "game/ui/BuzzType.h"
#include "game/ui/SoundType.h"

namespace hr {
class AudioSource;
}

// The race's music, the racer's one-shot effects, its rolling sound and its vibrations,
// each gated by the player's settings on UIManager.
class SoundManager : public Korvane::Game::TMonoSingleton<SoundManager> {
  HR_COMPONENT(SoundManager)

 public:
  hr::Ref<hr::AudioSource> bgmSource;
  hr::Ref<hr::AudioSource> soundSource;
  hr::Ref<hr::AudioSource> soundSource_roll;
  std::shared_ptr<hr::AudioClip> bgmMain;
  std::shared_ptr<hr::AudioClip> playerDieClip;
  std::shared_ptr<hr::AudioClip> playerHitClip;
  std::shared_ptr<hr::AudioClip> playerJumpClip;
  std::shared_ptr<hr::AudioClip> playerLandClip;
  std::shared_ptr<hr::AudioClip> playerSpeedupClip;
  std::shared_ptr<hr::AudioClip> playerFinishClip;
  std::shared_ptr<hr::AudioClip> playerRollRoadClip;
  std::shared_ptr<hr::AudioClip> playerRollSnowClip;
  std::shared_ptr<hr::AudioClip> playerRollFlyClip;
  // Starts at a type that is no rolling type, so the first rolling request loads a clip.
  SoundType playerRollType = SoundType::PlayerDie;

  void PlayBgmMain();
  void UpdateBgmSourceOn();
  void PlaySound(SoundType type);
  void PlayRollSound(float volume, SoundType type);
  void DoBuzz(BuzzType type);
  void visit(hr::FieldVisitor& v) override;
};
