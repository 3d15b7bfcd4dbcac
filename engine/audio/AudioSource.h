#pragma once
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace hr {

class AudioModule;

// Plays clips. One main voice (Play, PlayScheduled, PlayDelayed, Stop, Pause) plus any number
// of overlapping one-shots (PlayOneShot), which the main voice's Play and Stop leave alone
// and which never loop. volume, pitch and mute apply to every voice of the source at once,
// also while they play. Sources without spatialBlend play flat (2D).
//
// isPlaying is true while any voice of the source sounds or waits for its scheduled start;
// a voice ends when its clip has played through (length / pitch seconds of audio time),
// unless it loops. Playback needs the engine's AudioModule; one is added (silent) on first
// use when the game has not set one up.
class AudioSource : public Behaviour {
  HR_COMPONENT(AudioSource)

 public:
  bool executeInEditMode() const override { return true; }
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // 0 = flat, 1 = positioned at the object relative to the AudioListener.
  float spatialBlend = 0.f;
  float minDistance = 1.f;
  float maxDistance = 500.f;

  float volume() const { return volume_; }
  void set_volume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void set_pitch(float p);   // clamped to [0, 3]

  // Starts the main voice from the start (or from `time` when set before Play).
  void Play();
  // Starts the main voice at `dspTime` on the audio clock (AudioSettings::dspTime()).
  void PlayScheduled(double dspTime);
  // Starts the main voice `delay` seconds of audio time from now.
  void PlayDelayed(float delay);
  // Plays `clip` once more on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
  // Stops every voice of the source.
  void Stop();
  // Holds the main voice where it is; UnPause carries on.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  // Only the main voice, one-shots ignored.
  bool isMainPlaying() const;
  // The audio time the main voice is scheduled to start at, until it starts.
  std::optional<double> scheduledStart() const;
  // Position of the main voice in its clip, seconds; settable while playing (seeks).
  float time() const;
  void set_time(float seconds);
  // Number of one-shots still sounding.
  int oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void visit(FieldVisitor& v) override;

 private:
  AudioModule& audio() const;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  float pendingTime_ = 0.f;  // start position for the next Play
  int mainVoice_ = 0;        // 0: none
};

}  // namespace hr
