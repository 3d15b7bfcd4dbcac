#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace hr {

class AudioSource;

enum class AudioBackendKind {
  Silent,  // headless runs and tests
  Device,  // OpenAL; falls back to silent, with one log line, when no device opens
};

// The engine's audio: the playback state of every voice of every AudioSource, the audio clock,
// and the backend that makes it heard. Advanced once per frame after Update with the engine's
// unscaled frame time.
class AudioModule : public EngineModule {
 public:
  // `deviceName` picks an OpenAL device by name (null: the default one).
  AudioModule(Engine& engine, AudioBackendKind kind = AudioBackendKind::Silent, const char* deviceName = nullptr);
  AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioModule() override;

  // The engine's audio module; a silent one is added on first use.
  static AudioModule& Of(Engine& engine);

  void afterUpdate(float dt) override;
  // The game paused: every voice holds where it is (and a scheduled start waits as long).
  void paused(bool on) override;

  double dspTime() const { return backend_->clock(); }
  const char* backendName() const { return backend_->name(); }
  AudioBackend& backend() { return *backend_; }
  int sampleRate() const { return backend_->sampleRate(); }

  // --- used by AudioSource ---
  // A new voice for `src`; `startAt` < 0 starts now, else at that audio time.
  int play(AudioSource* src, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale, float offset,
           double startAt);
  void stop(int voice);
  void stopAll(const AudioSource* src);
  void pause(int voice, bool paused);
  bool exists(int voice) const { return find(voice) != nullptr; }
  bool playing(int voice) const;  // sounding or waiting for its start; paused counts as not
  float position(int voice) const;
  // The audio time a scheduled voice starts at; empty once it has started (or for none).
  std::optional<double> scheduledStart(int voice) const;
  void seek(int voice, float offset);
  int oneShots(const AudioSource* src) const;
  bool anyVoice(const AudioSource* src) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice;
  Voice* find(int id);
  const Voice* find(int id) const;
  VoiceMix mixOf(const Voice& v) const;
  void startNow(Voice& v, double lateBy);
  // A voice the backend was starting on its own clock goes back to a start at the frame.
  void unschedule(Voice& v);
  void remove(size_t index);

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<Voice>> voices_;
  int nextId_ = 1;
  double lastClock_ = 0.0;
  bool enginePaused_ = false;
  double pausedAt_ = 0.0;  // audio time the engine paused
};

}  // namespace hr
