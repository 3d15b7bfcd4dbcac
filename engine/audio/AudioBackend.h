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

// Sound output. The AudioModule keeps the playback state of every voice (started, position,
// ended) on its own clock; a backend only turns it into sound. Voice ids are the module's; a
// backend may leave a voice unheard when it has no room for it (too many at once), which
// changes nothing in the voice's state.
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
  // Starts `clip` from its beginning exactly `delay` seconds of audio from now, to the sample,
  // so it can follow another clip without a gap; silent until then. False when the backend
  // cannot: the module then starts the voice at the first frame past its time.
  virtual bool schedule(int voice, const std::shared_ptr<AudioClip>& clip, double delay, const VoiceMix& mix) {
    (void)voice, (void)clip, (void)delay, (void)mix;
    return false;
  }
  virtual void update(int voice, const VoiceMix& mix) = 0;
  virtual void pause(int voice, bool paused) = 0;
  virtual void seek(int voice, float offset) = 0;
  virtual void stop(int voice) = 0;
  // Called once per frame after all voice changes.
  virtual void endFrame() {}
};

}  // namespace hr
