#include "engine/audio/detail/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StderrCapture.h"

namespace hr {

struct OpenAlBackend::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<ALuint> freeSources;
  std::unordered_map<int, ALuint> voices;  // voice id -> AL source
  // Voices still playing the silence queued before their clip: the silence buffer, and
  // whether the clip loops once the silence is off the queue.
  struct Lead {
    ALuint buffer = 0;
    bool loop = false;
  };
  std::unordered_map<int, Lead> leads;
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned version = 0;
    ALuint id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> retired;  // replaced buffers, deleted once no source holds them
  std::chrono::steady_clock::time_point opened = std::chrono::steady_clock::now();
  int rate = 44100;
  int frame = 0;

  ALuint bufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      auto owner = it->second.clip.lock();
      if (owner == clip && it->second.version == clip->version()) return it->second.id;
      retired.push_back(it->second.id);  // changed data, or an old clip's address reused
      buffers.erase(it);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    std::vector<int16_t> pcm = clip->pcm16();
    if (pcm.empty()) pcm.assign(static_cast<size_t>(clip->channels()), 0);  // AL refuses empty data
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    buffers[clip.get()] = {clip, clip->version(), id};
    return id;
  }

  void applyMix(ALuint src, const VoiceMix& m) {
    alSourcef(src, AL_GAIN, m.gain);
    alSourcef(src, AL_PITCH, std::max(m.pitch, 0.01f));  // AL refuses 0; the module holds a paused clock
    alSourcei(src, AL_LOOPING, m.loop ? AL_TRUE : AL_FALSE);
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    if (m.positioned) {
      // Listener axes are left-handed with +Z ahead; AL's are right-handed with -Z ahead.
      alSource3f(src, AL_POSITION, m.position.x, m.position.y, -m.position.z);
      alSourcef(src, AL_REFERENCE_DISTANCE, m.minDistance);
      alSourcef(src, AL_MAX_DISTANCE, m.maxDistance);
      alSourcef(src, AL_ROLLOFF_FACTOR, 1.f);
    } else {
      alSource3f(src, AL_POSITION, 0.f, 0.f, 0.f);
      alSourcef(src, AL_ROLLOFF_FACTOR, 0.f);
    }
  }

  ALuint sourceOf(int voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? 0 : it->second;
  }

  void release(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    if (auto lead = leads.find(voice); lead != leads.end()) {
      retired.push_back(lead->second.buffer);
      leads.erase(lead);
    }
    freeSources.push_back(it->second);
    voices.erase(it);
  }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string* error, const char* deviceName, int maxVoices) {
  auto impl = std::make_unique<Impl>();
  {
    // OpenAL and the sound system under it print their own lines when no device answers;
    // those belong in the log, and the caller says what it means in one line of ours.
    StderrCapture raw;
    impl->device = alcOpenDevice(deviceName);
    std::string said = raw.take();
    for (size_t at = 0; at < said.size();) {
      size_t end = said.find('\n', at);
      if (end == std::string::npos) end = said.size();
      if (end > at) Debug::Log("Audio library: " + said.substr(at, end - at));
      at = end + 1;
    }
  }
  if (!impl->device) {
    if (error) *error = deviceName ? std::string("can't open \"") + deviceName + "\"" : "can't open the default device";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    if (error) *error = "can't create an audio context";
    if (impl->context) alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return nullptr;
  }
  ALCint freq = 0;
  alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &freq);
  if (freq > 0) impl->rate = freq;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  for (int i = 0; i < maxVoices; ++i) {
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) break;  // the device has fewer; use what we got
    impl->freeSources.push_back(s);
  }
  if (impl->freeSources.empty()) {
    if (error) *error = "no audio sources available";
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() {
  alcMakeContextCurrent(impl_->context);
  for (auto& [voice, src] : impl_->voices) {
    alSourceStop(src);
    impl_->freeSources.push_back(src);
  }
  for (ALuint s : impl_->freeSources) {
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
  }
  for (auto& [clip, b] : impl_->buffers) alDeleteBuffers(1, &b.id);
  for (ALuint b : impl_->retired) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(impl_->context);
  alcCloseDevice(impl_->device);
}

double OpenAlBackend::clock() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - impl_->opened).count();
}

int OpenAlBackend::sampleRate() const { return impl_->rate; }

void OpenAlBackend::start(int voice, const std::shared_ptr<AudioClip>& clip, float offset, const VoiceMix& mix) {
  impl_->release(voice);
  if (impl_->freeSources.empty()) return;  // every source busy: this one goes unheard
  ALuint src = impl_->freeSources.back();
  impl_->freeSources.pop_back();
  impl_->voices[voice] = src;
  alSourcei(src, AL_BUFFER, static_cast<ALint>(impl_->bufferFor(clip)));
  impl_->applyMix(src, mix);
  alSourcef(src, AL_SEC_OFFSET, offset);
  alSourcePlay(src);
}

bool OpenAlBackend::schedule(int voice, const std::shared_ptr<AudioClip>& clip, double delay, const VoiceMix& mix) {
  impl_->release(voice);
  if (impl_->freeSources.empty()) return true;  // every source busy: this one goes unheard
  const long frames = std::lround(delay * clip->frequency());
  if (frames <= 0) {
    start(voice, clip, 0.f, mix);
    return true;
  }
  ALuint src = impl_->freeSources.back();
  impl_->freeSources.pop_back();
  impl_->voices[voice] = src;
  ALuint lead = 0;
  alGenBuffers(1, &lead);
  std::vector<int16_t> silence(static_cast<size_t>(frames) * static_cast<size_t>(clip->channels()), 0);
  alBufferData(lead, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, silence.data(),
               static_cast<ALsizei>(silence.size() * sizeof(int16_t)), clip->frequency());
  ALuint queue[2] = {lead, impl_->bufferFor(clip)};
  alSourceQueueBuffers(src, 2, queue);
  impl_->leads[voice] = {lead, mix.loop};
  VoiceMix once = mix;
  once.loop = false;  // looping now would replay the silence too
  impl_->applyMix(src, once);
  alSourcePlay(src);
  return true;
}

void OpenAlBackend::update(int voice, const VoiceMix& mix) {
  ALuint src = impl_->sourceOf(voice);
  if (!src) return;
  auto lead = impl_->leads.find(voice);
  if (lead == impl_->leads.end()) {
    impl_->applyMix(src, mix);
    return;
  }
  lead->second.loop = mix.loop;
  VoiceMix once = mix;
  once.loop = false;
  impl_->applyMix(src, once);
}

void OpenAlBackend::pause(int voice, bool paused) {
  if (ALuint src = impl_->sourceOf(voice)) {
    if (paused) alSourcePause(src);
    else alSourcePlay(src);
  }
}

void OpenAlBackend::seek(int voice, float offset) {
  if (ALuint src = impl_->sourceOf(voice)) alSourcef(src, AL_SEC_OFFSET, offset);
}

void OpenAlBackend::stop(int voice) { impl_->release(voice); }

void OpenAlBackend::endFrame() {
  // Silence played through comes off its queue, and the clip behind it may loop from now on.
  for (auto it = impl_->leads.begin(); it != impl_->leads.end();) {
    ALuint src = impl_->sourceOf(it->first);
    ALint done = 0;
    if (src) alGetSourcei(src, AL_BUFFERS_PROCESSED, &done);
    if (src && done > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(src, 1, &b);
      if (it->second.loop) alSourcei(src, AL_LOOPING, AL_TRUE);
      impl_->retired.push_back(it->second.buffer);
      it = impl_->leads.erase(it);
    } else {
      ++it;
    }
  }
  // Now and then: free buffers no source holds any more, and those of clips that are gone.
  if (++impl_->frame % 60 != 0) return;
  for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
    if (it->second.clip.expired()) {
      impl_->retired.push_back(it->second.id);
      it = impl_->buffers.erase(it);
    } else {
      ++it;
    }
  }
  alGetError();
  std::vector<ALuint> keep;
  for (ALuint b : impl_->retired) {
    alDeleteBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) keep.push_back(b);  // still attached somewhere
  }
  impl_->retired.swap(keep);
}

int OpenAlBackend::voicesInUse() const { return static_cast<int>(impl_->voices.size()); }

}  // namespace hr
