#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hr {

// A sound in memory: interleaved PCM samples (kept as floats in [-1, 1]), channels, rate.
// Clips are shared (std::shared_ptr) between sources; changing the data of a clip that is
// playing takes effect the next time it starts.
class AudioClip {
 public:
  // From float samples, interleaved by channel. Null (and a logged error) on bad arguments:
  // channels not 1 or 2, frequency not positive, or a sample count that is not a multiple of
  // the channel count.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                int frequency);
  // From 16-bit signed samples, interleaved by channel.
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                              int frequency);
  // Silence of `lengthSamples` frames, to fill with SetData.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.f; }
  const std::vector<float>& data() const { return data_; }
  // 16-bit copy of the data, for output devices.
  std::vector<int16_t> pcm16() const;

  // Writes interleaved samples starting at frame `offsetSamples`; false (nothing written)
  // when they would not fit.
  bool SetData(const float* samples, size_t count, int offsetSamples);
  // Bumped by every SetData; lets backends notice changed data.
  unsigned version() const { return version_; }

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<float> data_;
  unsigned version_ = 0;
};

}  // namespace hr
