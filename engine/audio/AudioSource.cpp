/*
 * Turns a component's play, pause and seek calls into voices of the engine's AudioModule. The
 * source holds only the id of its main voice and a start position for the next play; one-shot ids
 * are not kept, so those voices are reached through the module by owner. The id may outlive its
 * voice, as the module drops ended voices by itself, which is why time and set_time ask whether it
 * still exists. Queries and Stop look the module up without adding one, while playing goes through
 * audio(), which does.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hr {

AudioModule& AudioSource::audio() const { return AudioModule::Of(gameObject()->engine()); }

void AudioSource::set_volume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }
void AudioSource::set_pitch(float p) { pitch_ = std::clamp(p, 0.f, 3.f); }

namespace {
bool canPlay(const AudioSource& s) {
  if (!s.isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on \"" + s.name() + "\": can't play while disabled");
    return false;
  }
  return true;
}
}  // namespace

void AudioSource::Play() {
  if (!canPlay(*this)) return;
  AudioModule& a = audio();
  if (mainVoice_) a.stop(mainVoice_);
  // Without a clip the old voice is still stopped and the id goes back to 0.
  mainVoice_ = clip ? a.play(this, clip, false, 1.f, pendingTime_, -1.0) : 0;
  pendingTime_ = 0.f;
}

void AudioSource::PlayScheduled(double dspTime) {
  if (!canPlay(*this)) return;
  AudioModule& a = audio();
  if (mainVoice_) a.stop(mainVoice_);
  mainVoice_ = clip ? a.play(this, clip, false, 1.f, pendingTime_, dspTime) : 0;
  pendingTime_ = 0.f;
}

// At clock 12, a delay of 0.5 schedules 12.5; a negative delay counts as 0.
void AudioSource::PlayDelayed(float delay) { PlayScheduled(audio().dspTime() + std::max(delay, 0.f)); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) {
    Debug::LogWarning("AudioSource on \"" + name() + "\": PlayOneShot without a clip");
    return;
  }
  if (!canPlay(*this)) return;
  audio().play(this, c, true, volumeScale, 0.f, -1.0);
}

void AudioSource::Stop() {
  if (auto* a = gameObject()->engine().module<AudioModule>()) a->stopAll(this);
  mainVoice_ = 0;
}

void AudioSource::Pause() {
  if (mainVoice_) audio().pause(mainVoice_, true);
}

void AudioSource::UnPause() {
  if (mainVoice_) audio().pause(mainVoice_, false);
}

bool AudioSource::isPlaying() const {
  auto* a = gameObject()->engine().module<AudioModule>();
  return a && a->anyVoice(this);
}

bool AudioSource::isMainPlaying() const {
  auto* a = gameObject()->engine().module<AudioModule>();
  return a && mainVoice_ && a->playing(mainVoice_);
}

std::optional<double> AudioSource::scheduledStart() const {
  auto* a = gameObject()->engine().module<AudioModule>();
  return a && mainVoice_ ? a->scheduledStart(mainVoice_) : std::nullopt;
}

float AudioSource::time() const {
  auto* a = gameObject()->engine().module<AudioModule>();
  if (a && mainVoice_ && a->exists(mainVoice_)) return a->position(mainVoice_);
  return pendingTime_;
}

void AudioSource::set_time(float seconds) {
  // Only the lower bound is applied here; the clip's length caps the value when the module plays
  // or seeks.
  seconds = std::max(seconds, 0.f);
  auto* a = gameObject()->engine().module<AudioModule>();
  if (a && mainVoice_ && a->exists(mainVoice_)) a->seek(mainVoice_, seconds);
  else pendingTime_ = seconds;
}

int AudioSource::oneShotCount() const {
  auto* a = gameObject()->engine().module<AudioModule>();
  return a ? a->oneShots(this) : 0;
}

void AudioSource::OnEnable() {
  // OnDisable stops the voices, so the clip starts again at each enabling, not just the first; a
  // main voice already playing is left alone.
  if (playOnAwake && clip && !isMainPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::visit(FieldVisitor& v) {
  Behaviour::visit(v);
  v("clip", clip);
  v("volume", volume_);
  v("pitch", pitch_);
  v("loop", loop);
  v("mute", mute);
  v("playOnAwake", playOnAwake);
  v("spatialBlend", spatialBlend);
  v("minDistance", minDistance);
  v("maxDistance", maxDistance);
}

}  // namespace hr
