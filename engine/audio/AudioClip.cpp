/*
 * Builds and edits in-memory sounds. FromPcm16 and Create both end in FromSamples, which checks
 * the format before it constructs anything, so a clip that exists has 1 or 2 channels, a positive
 * rate and whole frames. Samples become finite values in [-1, 1] on the way in, at construction as
 * in SetData.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace hr {
namespace {

bool validFormat(const std::string& name, size_t count, int channels, int frequency) {
  if ((channels != 1 && channels != 2) || frequency <= 0 || count % static_cast<size_t>(channels) != 0) {
    Debug::LogError("AudioClip \"" + name + "\": bad format (" + std::to_string(count) + " samples, " +
                    std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz)");
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
  if (!validFormat(name, samples.size(), channels, frequency)) return nullptr;
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->channels_ = channels;
  c->frequency_ = frequency;
  // Six stereo samples make 3 frames.
  c->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  // NaN passes through clamp, so it is tested apart; infinities also turn into silence.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
  c->data_ = std::move(samples);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int frequency) {
  std::vector<float> f(samples.size());
  std::transform(samples.begin(), samples.end(), f.begin(), [](int16_t s) { return s / 32768.f; });
  return FromSamples(std::move(name), std::move(f), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples < 0) lengthSamples = 0;
  // A negative channel count would become a huge unsigned size, so at least 1 is used here and
  // FromSamples rejects the real count.
  return FromSamples(std::move(name), std::vector<float>(static_cast<size_t>(lengthSamples) * std::max(channels, 1)),
                     channels, frequency);
}

std::vector<int16_t> AudioClip::pcm16() const {
  std::vector<int16_t> out(data_.size());
  // Scaling by 32767 keeps +1 within int16_t; -1 gives -32767.
  std::transform(data_.begin(), data_.end(), out.begin(),
                 [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); });
  return out;
}

bool AudioClip::SetData(const float* samples, size_t count, int offsetSamples) {
  if (offsetSamples < 0 || !samples) return false;
  // The offset counts frames but `count` counts single samples: frame 10 of a stereo clip starts
  // at index 20.
  size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  if (start + count > data_.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    float s = samples[i];
    data_[start + i] = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
  }
  ++version_;
  return true;
}

}  // namespace hr
