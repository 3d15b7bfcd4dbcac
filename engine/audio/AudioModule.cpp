/*
 * Keeps the playback state of voices on the backend's audio clock and tells the backend what to
 * sound. A voice enters through play, either started at once or left waiting for its time, and
 * afterUpdate then moves its position on by elapsed clock × pitch, wraps or removes it at the
 * clip's end and sends a fresh mix. Positions are summed up here and not read back from the
 * backend, so code that pauses, holds or seeks must keep position and lastClock in step.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/OpenAlBackend.h"
#include "engine/audio/detail/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hr {

// A voice either waits for its time or has started. The source's own pause (paused) and the global
// one (held) are kept apart, so that lifting one does not undo the other.
struct AudioModule::Voice {
  int id = 0;
  Ref<AudioSource> source;
  const AudioSource* owner = nullptr;  // identity only; never read through
  std::shared_ptr<AudioClip> clip;
  bool oneShot = false;
  float volumeScale = 1.f;
  double startAt = -1.0;  // audio time of a scheduled start
  bool started = false;
  bool inBackend = false;  // not started yet, but the backend starts it on its own clock

  bool paused = false;
  bool held = false;       // by the listener's global pause or the engine's
  double position = 0.0;   // seconds into the clip
  double lastClock = 0.0;  // audio time the position was last brought up to
};

namespace {

std::unique_ptr<AudioBackend> openBackend(AudioBackendKind kind, const char* deviceName) {
  if (kind == AudioBackendKind::Device) {
    std::string error;
    if (auto al = OpenAlBackend::Open(&error, deviceName)) return al;
    Log::Notice("no sound device (" + error + "); playing without sound");
  }
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace

AudioModule::AudioModule(Engine& engine, AudioBackendKind kind, const char* deviceName)
    : AudioModule(engine, openBackend(kind, deviceName)) {}

// A null backend is replaced by the silent one, so backend_ can be used without checks.
AudioModule::AudioModule(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  lastClock_ = backend_->clock();
}

AudioModule::~AudioModule() {
  for (auto& v : voices_)
    if (v->started) backend_->stop(v->id);
}

AudioModule& AudioModule::Of(Engine& engine) {
  // A module that is already there is kept, so a game that wants a device adds its own before the
  // first sound call.
  if (auto* m = engine.module<AudioModule>()) return *m;
  return *engine.addModule<AudioModule>(engine);
}

AudioModule::Voice* AudioModule::find(int id) {
  for (auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}

const AudioModule::Voice* AudioModule::find(int id) const {
  for (auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}

VoiceMix AudioModule::mixOf(const Voice& v) const {
  VoiceMix m;
  const AudioSource* s = v.source.get();
  if (!s) {
    m.gain = 0.f;
    return m;
  }
  // Volume 0.5, scale 0.8 and listener volume 0.5 give a gain of 0.2.
  m.gain = s->mute ? 0.f : s->volume() * v.volumeScale * AudioListener::volume();
  m.pitch = s->pitch();
  m.loop = !v.oneShot && s->loop;
  // The blend acts as a switch here: 0.4 plays flat, 0.5 is fully positioned. Without a listener
  // the world position is used as it is.
  if (s->spatialBlend >= 0.5f) {
    m.positioned = true;
    Vector3 p = s->transform()->position();
    AudioListener* l = AudioListener::current();
    m.position = l ? l->transform()->InverseTransformPoint(p) : p;
    m.minDistance = s->minDistance;
    m.maxDistance = s->maxDistance;
  }
  return m;
}

// Returns the new voice's id, or 0 for a null source or clip; ids count up from 1, so 0 can stand
// for no voice.
int AudioModule::play(AudioSource* src, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale, float offset,
                      double startAt) {
  if (!src || !clip) return 0;
  auto v = std::make_unique<Voice>();
  v->id = nextId_++;
  v->source = src;
  v->owner = src;
  v->clip = std::move(clip);
  v->oneShot = oneShot;
  v->volumeScale = std::max(volumeScale, 0.f);
  v->position = std::clamp<double>(offset, 0.0, v->clip->length());
  double now = backend_->clock();
  // A start time that has already passed means now.
  v->startAt = startAt > now ? startAt : -1.0;
  // The voice lives on the heap, so this reference stays valid after the pointer moves into the
  // vector.
  Voice& ref = *v;
  voices_.push_back(std::move(v));
  if (ref.startAt < 0) startNow(ref, 0.0);
  // From its start, at the source's own pace: the backend can place it to the sample.
  else if (ref.position == 0.0 && src->pitch() == 1.f && !enginePaused_ && !AudioListener::pause())
    ref.inBackend = backend_->schedule(ref.id, ref.clip, ref.startAt - now, mixOf(ref));
  return ref.id;
}

// A voice due at 10.00 and noticed at 10.02 with pitch 1.5 starts 0.03 s further into its clip.
void AudioModule::startNow(Voice& v, double lateBy) {
  v.started = true;
  // A start found late (scheduled starts are checked once a frame) begins that far into the
  // clip, so what follows it stays on time.
  v.position += lateBy * std::max(0.f, v.source ? v.source->pitch() : 1.f);
  v.lastClock = backend_->clock();
  backend_->start(v.id, v.clip, static_cast<float>(v.position), mixOf(v));
  if (v.paused || v.held) backend_->pause(v.id, true);
}

// startAt stays as it was, so afterUpdate starts the voice when that time comes.
void AudioModule::unschedule(Voice& v) {
  if (!v.inBackend) return;
  v.inBackend = false;
  backend_->stop(v.id);
}

void AudioModule::remove(size_t i) {
  if (voices_[i]->started || voices_[i]->inBackend) backend_->stop(voices_[i]->id);
  voices_.erase(voices_.begin() + static_cast<long>(i));
}

void AudioModule::stop(int voice) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i]->id == voice) {
      remove(i);
      return;
    }
}

void AudioModule::stopAll(const AudioSource* src) {
  // Runs backwards because remove shifts the later voices down.
  for (size_t i = voices_.size(); i-- > 0;)
    if (voices_[i]->owner == src) remove(i);
}

void AudioModule::pause(int voice, bool paused) {
  Voice* v = find(voice);
  if (!v || v->paused == paused) return;
  if (paused) unschedule(*v);
  if (v->started && !paused) v->lastClock = backend_->clock();
  // A held voice is already paused in the backend, so only the flag changes; whatever lifts the
  // hold resumes the voice unless it is paused.
  if (v->started && !v->held) {
    if (paused) {
      // Bring the position up to now before holding it.
      double now = backend_->clock();
      v->position += (now - v->lastClock) * std::max(0.f, v->source ? v->source->pitch() : 1.f);
      v->lastClock = now;
    }
    backend_->pause(v->id, paused);
  }
  v->paused = paused;
}

bool AudioModule::playing(int voice) const {
  const Voice* v = find(voice);
  // A voice held by a global pause still counts as playing.
  return v && !v->paused;
}

std::optional<double> AudioModule::scheduledStart(int voice) const {
  const Voice* v = find(voice);
  if (!v || v->started) return std::nullopt;
  return v->startAt;
}

float AudioModule::position(int voice) const {
  const Voice* v = find(voice);
  return v ? static_cast<float>(v->position) : 0.f;
}

void AudioModule::seek(int voice, float offset) {
  Voice* v = find(voice);
  if (!v) return;
  unschedule(*v);
  v->position = std::clamp<double>(offset, 0.0, v->clip->length());
  v->lastClock = backend_->clock();
  if (v->started) backend_->seek(v->id, static_cast<float>(v->position));
}

int AudioModule::oneShots(const AudioSource* src) const {
  int n = 0;
  for (auto& v : voices_)
    if (v->owner == src && v->oneShot) ++n;
  return n;
}

bool AudioModule::anyVoice(const AudioSource* src) const {
  for (auto& v : voices_)
    if (v->owner == src && !v->paused) return true;
  return false;
}

void AudioModule::paused(bool on) {
  if (on == enginePaused_) return;
  enginePaused_ = on;
  const double now = backend_->clock();
  if (on) pausedAt_ = now;
  const bool held = on || AudioListener::pause();
  for (auto& vp : voices_) {
    Voice& v = *vp;
    // Paused at 10 and resumed at 14, a start due at 12 moves to 16.
    if (!v.started) {
      // A start scheduled on the audio clock comes as much later as the pause lasted; the
      // backend's wait holds with it.
      if (!on && v.startAt >= 0) v.startAt += now - pausedAt_;
      if (v.inBackend) backend_->pause(v.id, on);
      continue;
    }
    if (held != v.held && !v.paused) {
      const AudioSource* s = v.source.get();
      if (held) v.position += (now - v.lastClock) * std::max(0.f, s ? s->pitch() : 1.f);
      backend_->pause(v.id, held);
    }
    v.held = held;
    // The clock mark moves on for held voices too, so the paused span is not counted as playback
    // later.
    v.lastClock = now;
  }
}

void AudioModule::afterUpdate(float) {
  // The clock must advance before it is read, or a backend without a device would run a frame
  // behind.
  backend_->advance(engine_.time().unscaledDeltaTime);
  const double now = backend_->clock();
  const bool held = AudioListener::pause() || enginePaused_;
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = *voices_[i];
    AudioSource* s = v.source.get();
    if (!s) {  // its source is gone
      remove(i);
      continue;
    }
    if (!v.started) {
      // The backend's wait runs at pitch 1 and through the listener's pause: past either, the
      // start is the frame's again.
      if (v.inBackend && (s->pitch() != 1.f || AudioListener::pause())) unschedule(v);
      if (!v.paused && now >= v.startAt) {
        // The backend has begun this one by itself; another start would restart the sound, so only
        // the state catches up. Its position is plain elapsed time, as it was scheduled from 0 at
        // pitch 1.
        if (v.inBackend) {
          v.started = true;
          v.position = now - v.startAt;
          v.lastClock = now;
          backend_->update(v.id, mixOf(v));
        } else {
          startNow(v, now - v.startAt);
        }
      } else if (v.inBackend) {
        backend_->update(v.id, mixOf(v));
      }
      ++i;
      continue;
    }
    if (held != v.held) {
      v.held = held;
      if (!v.paused) backend_->pause(v.id, held);
    }
    if (!v.paused && !v.held) {
      v.position += (now - v.lastClock) * std::max(0.f, s->pitch());
    }
    v.lastClock = now;
    const double len = v.clip->length();
    if (v.position >= len) {
      // A 2 s loop that reaches 2.03 s goes on at 0.03 s. An empty clip has no length to wrap by,
      // so it ends even with loop set.
      if (!v.oneShot && s->loop && len > 0.0) {
        v.position = std::fmod(v.position, len);
      } else {
        remove(i);
        continue;
      }
    }
    backend_->update(v.id, mixOf(v));
    ++i;
  }
  lastClock_ = now;
  backend_->endFrame();
}

}  // namespace hr
