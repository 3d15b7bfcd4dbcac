/*
 * Plays sound through three sources: looping over the race, music has its own, one-shot effects
 * share another, and rolling has a third whose clip and volume follow the racer. The sound setting
 * is read from UIManager at each call, so nothing is cached here. UIManager calls
 * UpdateBgmSourceOn after a setting changes, while vibration obeys its separate setting.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/haptics/Haptics.h"
#include "game/ui/UIManager.h"

namespace {
bool soundOn() { return UIManager::S()->soundOn; }
}  // namespace

void SoundManager::PlayBgmMain() {
  if (!bgmSource) return;
  if (!soundOn()) {
    // With sound off the music is stopped here, not muted; UpdateBgmSourceOn starts it again when
    // it next runs.
    bgmSource->Stop();
    return;
  }
  bgmSource->clip = bgmMain;
  bgmSource->Play();
}

void SoundManager::UpdateBgmSourceOn() {
  if (!bgmSource) return;
  // Switching sound off keeps the music running silently, so it comes back where it is.
  bgmSource->set_volume(soundOn() ? 1.f : 0.f);
  // Covers music that was never started or was stopped by PlayBgmMain; music already playing is
  // not restarted.
  if (!bgmSource->isPlaying()) {
    bgmSource->clip = bgmMain;
    bgmSource->Play();
  }
}

void SoundManager::PlaySound(SoundType type) {
  if (!soundOn() || !soundSource) return;
  std::shared_ptr<hr::AudioClip> clip;
  switch (type) {
    case SoundType::PlayerDie: clip = playerDieClip; break;
    case SoundType::PlayerHit: clip = playerHitClip; break;
    case SoundType::PlayerJump: clip = playerJumpClip; break;
    case SoundType::PlayerLand: clip = playerLandClip; break;
    case SoundType::PlayerSpeedup: clip = playerSpeedupClip; break;
    case SoundType::PlayerFinish: clip = playerFinishClip; break;
    // Rolling types end here, since PlayRollSound handles them.
    default: return;
  }
  if (clip) soundSource->PlayOneShot(clip);
}

void SoundManager::PlayRollSound(float volume, SoundType type) {
  if (!soundOn() || !soundSource_roll) return;
  if (volume != 0.f) {
    // The clip is swapped only when the surface changes, so repeated calls with the same type
    // leave the current sound running.
    if (type != playerRollType) {
      playerRollType = type;
      switch (type) {
        case SoundType::PlayerRollFly: soundSource_roll->clip = playerRollFlyClip; break;
        case SoundType::PlayerRollSnow: soundSource_roll->clip = playerRollSnowClip; break;
        case SoundType::PlayerRollRoad: soundSource_roll->clip = playerRollRoadClip; break;
        default: break;
      }
    }
    if (!soundSource_roll->isPlaying()) soundSource_roll->Play();
  }
  // A volume of 0 also gets here: it silences the roll without stopping the source or changing the
  // remembered type.
  soundSource_roll->set_volume(volume);
}

void SoundManager::DoBuzz(BuzzType type) {
  if (!UIManager::S()->buzzOn) return;
  switch (type) {
    case BuzzType::Hit: hr::Haptics::Trigger(hr::HapticType::MediumImpact); break;
    case BuzzType::Die: hr::Haptics::Trigger(hr::HapticType::Failure); break;
    case BuzzType::Win: hr::Haptics::Trigger(hr::HapticType::Success); break;
  }
}

void SoundManager::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("bgmSource", bgmSource);
  v("soundSource", soundSource);
  v("soundSource_roll", soundSource_roll);
  v("bgmMain", bgmMain);
  v("playerDieClip", playerDieClip);
  v("playerHitClip", playerHitClip);
  v("playerJumpClip", playerJumpClip);
  v("playerLandClip", playerLandClip);
  v("playerSpeedupClip", playerSpeedupClip);
  v("playerFinishClip", playerFinishClip);
  v("playerRollRoadClip", playerRollRoadClip);
  v("playerRollSnowClip", playerRollSnowClip);
  v("playerRollFlyClip", playerRollFlyClip);
  v("playerRollType", playerRollType);
}
