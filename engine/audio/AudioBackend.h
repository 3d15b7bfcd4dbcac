#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace hr {

// What a voice sounds like right now; the module recomputes it every frame.
struct VoiceMix {
  float gain = 1.f;  // source volume × one-shot scale × listener volume, 0 when muted
  float pitch = 1.f;
  bool loop = false;
  bool positioned = false;
  Vector3 position;  // relative to the listener, in listener axes, when positioned
  float minDistance = 1.f;
  float maxDistance = 500.f;
};

// Sound output. The AudioModule keeps the playback state of every voice; a backend only turns
// it into sound. Voice ids are the module's; a backend may drop a voice it cannot place (too
// many at once) and must then report it as not sounding.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Audio time in seconds; advanced by the module with `advance` for clocks without a device.
  virtual double clock() const = 0;
  virtual void advance(double unscaledDt) = 0;
  virtual int sampleRate() const = 0;
  // Starts `clip` at `offset` seconds into it.
  virtual void start(int voice, const std::shared_ptr<AudioClip>& clip, float offset, const VoiceMix& mix) = 0;
  virtual void update(int voice, const VoiceMix& mix) = 0;
  virtual void pause(int voice, bool paused) = 0;
  virtual void seek(int voice, float offset) = 0;
  virtual void stop(int voice) = 0;
  // False once the device has finished the voice (or never had it); silent backends keep no
  // voices and answer true, leaving the ending to the module's own clock.
  virtual bool sounding(int voice) const = 0;
  // Called once per frame after all voice changes.
  virtual void endFrame() {}
};

}  // namespace hr
