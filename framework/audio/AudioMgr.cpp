/*
 * Plays music, sound effects, stings and voices through audio sources held on child objects of one
 * persistent object. Music has two slots, each an intro source and a loop source, so a new piece
 * can fade in on one while the old piece fades out on the other. SetBGMusic picks the slot and
 * registers fades, and LateUpdate advances them and stops sources that have faded out. Muting sets
 * flags on the sources and is stored in the player preferences, which Start reads back.
 */
#include "framework/audio/AudioMgr.h"

#include <algorithm>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Korvane::Game {

void AudioMgr::Initialize() {
  hr::GameObject* go = hr::GameObject::Create("[AudioMgr]");
  AudioMgr* mgr = go->AddComponent<AudioMgr>();
  instance = mgr;
  // The sources are parented to this object's transform, so they are kept across scene loads along
  // with it.
  mgr->CreateObjects();
  hr::DontDestroyOnLoad(go);
}

void AudioMgr::CreateObjects() {
  bgmIntro.clear();
  bgmLoop.clear();
  for (int i = 0; i < 2; ++i) {
    bgmIntro.emplace_back(CreateAudioSource("Intro" + std::to_string(i)));
    hr::AudioSource* loop = CreateAudioSource("Loop" + std::to_string(i));
    loop->loop = true;
    bgmLoop.emplace_back(loop);
  }
  for (int i = 0; i < 5; ++i) sfx.emplace_back(CreateAudioSource("SFX" + std::to_string(i)));
  sting = CreateAudioSource("Sting");
  voice = CreateAudioSource("Voice");
}

hr::AudioSource* AudioMgr::CreateAudioSource(const std::string& name) {
  hr::GameObject* go = hr::GameObject::Create(name);
  go->transform()->SetParent(transform(), false);
  return go->AddComponent<hr::AudioSource>();
}

void AudioMgr::Start() {
  // A key that was never set reads as 0, meaning not muted, so sound starts enabled.
  SetBGMusicActive(hr::PlayerPrefs::GetInt(PREFS_BGM_MUTE, 0) == 0);
  SetSFXActive(hr::PlayerPrefs::GetInt(PREFS_SFX_MUTE, 0) == 0);
}

bool AudioMgr::IsBGMusicEnabled() const { return hr::PlayerPrefs::GetInt(PREFS_BGM_MUTE, 0) == 0; }
bool AudioMgr::IsSFXEnabled() const { return hr::PlayerPrefs::GetInt(PREFS_SFX_MUTE, 0) == 0; }

void AudioMgr::PlaySFX(const std::shared_ptr<hr::AudioClip>& clip) { PlaySFX(clip, 1.f, 1.f); }

void AudioMgr::PlaySFX(const std::shared_ptr<hr::AudioClip>& clip, float volume, float pitch) {
  if (!clip || !IsSFXEnabled() || sfx.empty()) return;
  // Takes the sources in turn so that overlapping effects spread over them: with five, index 4 is
  // followed by 0. The turn advances even if the chosen source turns out to be unusable.
  sfxIndex = (sfxIndex + 1) % static_cast<int>(sfx.size());
  hr::AudioSource* s = sfx[static_cast<size_t>(sfxIndex)].get();
  if (!s || !s->isActiveAndEnabled()) return;
  s->set_pitch(pitch);
  s->PlayOneShot(clip, std::clamp(volume, 0.f, 1.f));
}

void AudioMgr::PlaySFX(const InfoClip* infoClip, float pitch) {
  if (!infoClip || !infoClip->clip) return;
  PlaySFX(infoClip->clip, infoClip->volume, pitch);
}

namespace {
void playOn(hr::AudioSource* s, const std::shared_ptr<hr::AudioClip>& clip) {
  if (!s) return;
  s->loop = false;
  s->clip = clip;
  // The clip is assigned even when the source is inactive, but playback isn't started then.
  if (s->isActiveAndEnabled()) s->Play();
}
}  // namespace

void AudioMgr::PlaySting(const std::shared_ptr<hr::AudioClip>& clip) { playOn(sting.get(), clip); }
void AudioMgr::PlayVoice(const std::shared_ptr<hr::AudioClip>& clip) { playOn(voice.get(), clip); }

// Besides the range, this checks that both sources of the slot still exist, so callers may
// dereference them. The sign test must come before the casts to an unsigned type.
bool AudioMgr::IsValidBGMIndex(int index) const {
  return index >= 0 && index < static_cast<int>(bgmIntro.size()) && index < static_cast<int>(bgmLoop.size()) &&
         bgmIntro[static_cast<size_t>(index)] && bgmLoop[static_cast<size_t>(index)];
}

void AudioMgr::SetBGMusic(const BGMParts* clip, bool isLoop) {
  (void)isLoop;
  if (bgmIntro.empty()) return;
  const int old = bgmIndex;
  // Alternates between the two slots: 0 leads to 1, and 1 back to 0.
  const int next = (old + 1) % static_cast<int>(bgmIntro.size());
  bgmIndex = next;
  if (!IsValidBGMIndex(next)) return;
  if (IsValidBGMIndex(old)) {
    hr::AudioSource* oldIntro = bgmIntro[static_cast<size_t>(old)].get();
    // An intro that has already ended needs no fade. The loop is faded regardless, because it may
    // still be waiting for its intro to finish and has to be stopped too.
    if (oldIntro->isPlaying()) Fade(oldIntro, false);
    Fade(bgmLoop[static_cast<size_t>(old)].get(), false);
  }
  // With a null clip the old music still fades out and nothing replaces it.
  if (!clip) return;
  hr::AudioSource* intro = bgmIntro[static_cast<size_t>(next)].get();
  hr::AudioSource* loop = bgmLoop[static_cast<size_t>(next)].get();
  if (clip->intro) {
    intro->clip = clip->intro;
    intro->Play();
    // On the audio clock, so the loop follows the intro's last sample with its first.
    loop->clip = clip->loop;
    loop->PlayScheduled(hr::AudioSettings::dspTime() + clip->intro->length());
    Fade(intro, true);
  } else if (clip->loop) {
    loop->clip = clip->loop;
    loop->Play();
  } else {
    return;
  }
  // The loop's fade starts now even when it is scheduled behind an intro, so after an intro longer
  // than the fade it enters at full volume.
  Fade(loop, true);
}

void AudioMgr::Fade(hr::AudioSource* source, bool isFadeIn) {
  if (!source) return;
  // One fade a source: a piece coming back before its fade-out ended must not be stopped by it.
  std::erase_if(fades_, [&](const FadeRun& f) { return f.source.get() == source || !f.source; });
  source->set_volume(isFadeIn ? 0.f : 1.f);
  fades_.push_back({source, isFadeIn, 0.f, gameObject()->engine().time().unscaledTime});
}

void AudioMgr::LateUpdate() {
  const double now = gameObject()->engine().time().unscaledTime;
  const float dt = hr::Time::deltaTime();
  // The index advances only when an entry is kept, since erasing moves the next one into the
  // current position.
  for (size_t i = 0; i < fades_.size();) {
    FadeRun& f = fades_[i];
    hr::AudioSource* s = f.source.get();
    if (!s) {
      fades_.erase(fades_.begin() + static_cast<long>(i));
      continue;
    }
    if (f.startedAt == now) {  // started this frame: its first step is the next frame's
      ++i;
      continue;
    }
    f.t += dt;
    const float from = f.isFadeIn ? 0.f : 1.f, to = f.isFadeIn ? 1.f : 0.f;
    if (f.t < FADE_DURATION) {
      // Linear between the end points: a quarter of the way through, a fade-out is at 1 + (0 - 1)
      // * 0.25 = 0.75.
      s->set_volume(from + (to - from) * (f.t / FADE_DURATION));
      ++i;
      continue;
    }
    // The last step can overshoot the duration, so the exact end value is set here.
    s->set_volume(to);
    if (!f.isFadeIn) s->Stop();
    fades_.erase(fades_.begin() + static_cast<long>(i));
  }
}

void AudioMgr::SetBGMusicActive(bool isActive) {
  for (auto* list : {&bgmIntro, &bgmLoop})
    for (auto& s : *list)
      if (s) s->mute = !isActive;
  // The stored value is a mute flag, the inverse of the argument: turning music off writes 1.
  hr::PlayerPrefs::SetInt(PREFS_BGM_MUTE, isActive ? 0 : 1);
}

// Stings and voices follow the effects switch, not the music one. Their play methods don't check
// the preference, so the mute flag is what silences them.
void AudioMgr::SetSFXActive(bool isActive) {
  for (auto& s : sfx)
    if (s) s->mute = !isActive;
  if (sting) sting->mute = !isActive;
  if (voice) voice->mute = !isActive;
  hr::PlayerPrefs::SetInt(PREFS_SFX_MUTE, isActive ? 0 : 1);
}

}  // namespace Korvane::Game
