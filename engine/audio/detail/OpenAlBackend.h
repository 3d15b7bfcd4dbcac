#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace hr {

// Output through OpenAL Soft: one AL source per sounding voice from a fixed pool, one AL buffer
// per clip (uploaded on first use, again when the clip's data changes, freed when the clip is
// gone). The clock is real time since the device opened.
class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default device (or `deviceName`); null with `error` set when that fails.
  static std::unique_ptr<OpenAlBackend> Open(std::string* error, const char* deviceName = nullptr,
                                             int maxVoices = 32);
  ~OpenAlBackend() override;

  const char* name() const override { return "openal"; }
  double clock() const override;
  void advance(double) override {}
  int sampleRate() const override;
  void start(int voice, const std::shared_ptr<AudioClip>& clip, float offset, const VoiceMix& mix) override;
  // Queues `delay` of silence before the clip on one AL source, so the clip starts to the
  // sample however the frames fall; the silence is taken off the queue once played.
  bool schedule(int voice, const std::shared_ptr<AudioClip>& clip, double delay, const VoiceMix& mix) override;
  void update(int voice, const VoiceMix& mix) override;
  void pause(int voice, bool paused) override;
  void seek(int voice, float offset) override;
  void stop(int voice) override;
  void endFrame() override;

  // Voices that currently hold an AL source.
  int voicesInUse() const;

  struct Impl;

 private:
  explicit OpenAlBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hr
