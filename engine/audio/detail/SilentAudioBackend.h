#pragma once
#include "engine/audio/AudioBackend.h"

namespace hr {

// No device: the clock follows the engine's unscaled time and nothing is heard. The module's
// voice state (playing, ended, scheduled) behaves exactly as with a device.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  double clock() const override { return clock_; }
  void advance(double unscaledDt) override { clock_ += unscaledDt; }
  int sampleRate() const override { return 44100; }
  void start(int, const std::shared_ptr<AudioClip>&, float, const VoiceMix&) override {}
  bool schedule(int, const std::shared_ptr<AudioClip>&, double, const VoiceMix&) override { return true; }
  void update(int, const VoiceMix&) override {}
  void pause(int, bool) override {}
  void seek(int, float) override {}
  void stop(int) override {}

 private:
  double clock_ = 0.0;
};

}  // namespace hr
