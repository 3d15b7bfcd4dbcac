#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/audio/BGMParts.h"
#include "framework/audio/InfoClip.h"

namespace hr {
class AudioSource;
}

namespace Korvane::Game {

// The framework's audio service: one object kept across scene loads with two music slots
// (an intro channel and a looping channel each; a new piece fades in on one while the old
// fades out on the other), five effect sources used in turn, and one source each for stings
// and voice lines. Music and effects are muted apart, and both states are stored in the
// preferences ("BGMMute", "SFXMute": 1 muted, 0 not).
class AudioMgr : public hr::Behaviour {
  HR_COMPONENT(AudioMgr)

 public:
  static constexpr float FADE_DURATION = 1.0f;
  static constexpr const char* PREFS_BGM_MUTE = "BGMMute";
  static constexpr const char* PREFS_SFX_MUTE = "SFXMute";

  std::vector<hr::Ref<hr::AudioSource>> bgmIntro;
  std::vector<hr::Ref<hr::AudioSource>> bgmLoop;
  std::vector<hr::Ref<hr::AudioSource>> sfx;
  hr::Ref<hr::AudioSource> sting;
  hr::Ref<hr::AudioSource> voice;
  int sfxIndex = 0;  // the effect source used last
  int bgmIndex = 0;  // the music slot playing

  // The manager made by Initialize; empty before (and once its engine is gone).
  static AudioMgr* Instance() { return instance.get(); }
  // Makes "[AudioMgr]" with its sources, kept across scene loads.
  static void Initialize();
  void CreateObjects();

  bool IsBGMusicEnabled() const;
  bool IsSFXEnabled() const;
  // Plays once on the next effect source, over what it still plays; nothing while effects
  // are muted in the preferences. `volume` is clamped to [0, 1].
  void PlaySFX(const std::shared_ptr<hr::AudioClip>& clip);
  void PlaySFX(const std::shared_ptr<hr::AudioClip>& clip, float volume, float pitch);
  void PlaySFX(const InfoClip* infoClip, float pitch);
  // A new sting or voice line replaces the one playing.
  void PlaySting(const std::shared_ptr<hr::AudioClip>& clip);
  void PlayVoice(const std::shared_ptr<hr::AudioClip>& clip);
  // Fades the playing piece out and `clip` in on the other slot (null: to silence). `isLoop`
  // has no effect: the loop part always loops.
  void SetBGMusic(const BGMParts* clip, bool isLoop = true);
  void SetBGMusicActive(bool isActive);
  void SetSFXActive(bool isActive);

  // The fades running now, one at most per source (tests and the trace read them).
  int fadeCount() const { return static_cast<int>(fades_.size()); }

  void Start() override;
  void LateUpdate() override;

 private:
  static inline hr::Ref<AudioMgr> instance;

  hr::AudioSource* CreateAudioSource(const std::string& name);
  bool IsValidBGMIndex(int index) const;
  // Ramps the source's volume 0 to 1 (or 1 to 0, then stops it) over FADE_DURATION seconds of
  // game time, a step each frame from the next one on. A fade started on a source ends the
  // one running on it.
  void Fade(hr::AudioSource* source, bool isFadeIn);

  struct FadeRun {
    hr::Ref<hr::AudioSource> source;
    bool isFadeIn = true;
    float t = 0.f;
    double startedAt = 0.0;  // the engine's unscaled time then: a frame later it has moved on
  };
  std::vector<FadeRun> fades_;
};

}  // namespace Korvane::Game
