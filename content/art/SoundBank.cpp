#include "content/art/SoundBank.h"

#include <future>
#include <mutex>
#include <system_error>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/Threads.h"
#include "game/ui/SoundManager.h"

namespace SoundBank {
namespace {

constexpr float kTau = 6.2831853f;

// Our own noise, so making sounds never moves the game's random sequence.
struct Noise {
  uint32_t x;
  float next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float>(x) / 2147483648.f - 1.f;
  }
};

// A one-pole low-pass whose cutoff can move per sample.
struct LowPass {
  float y = 0.f;
  float operator()(float in, float cutoff) {
    float a = 1.f - std::exp(-kTau * cutoff / kRate);
    y += a * (in - y);
    return y;
  }
};

std::vector<float> render(float seconds, const std::function<float(float)>& f) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / kRate);
  return s;
}

// A loop: the tail past `seconds` is faded into the head, so the seam is inaudible.
std::vector<float> loop(float seconds, const std::function<float(float)>& f) {
  const float fade = 0.08f;
  std::vector<float> raw = render(seconds + fade, f);
  const size_t n = static_cast<size_t>(seconds * kRate), tail = raw.size() - n;
  std::vector<float> out(raw.begin(), raw.begin() + static_cast<long>(n));
  for (size_t i = 0; i < tail; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(tail);
    out[i] = out[i] * t + raw[n + i] * (1.f - t);
  }
  return out;
}

std::shared_ptr<hr::AudioClip> clip(const char* name, std::vector<float> s, float gain) {
  float peak = 1e-6f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  for (float& v : s) v *= gain / peak;
  return hr::AudioClip::FromSamples(name, std::move(s), 1, kRate);
}

// Phase of a tone whose frequency glides exponentially from f0 to f1 over `len` seconds.
float glide(float t, float f0, float f1, float len) {
  float k = std::log(f1 / f0) / len;
  return kTau * f0 * (std::exp(k * t) - 1.f) / k;
}

float env(float t, float attack, float decay) {
  return (t < attack ? t / attack : 1.f) * std::exp(-(t > attack ? t - attack : 0.f) / decay);
}

std::vector<float> music() {
  // Eight bars of a bright pentatonic tune over a bass line, 132 beats a minute.
  const float beat = 60.f / 132.f;
  const int bars = 8;
  const float len = beat * 4.f * bars;
  const int melody[32] = {0, 2, 4, 7, 9, 7, 4, 2, 4, 7, 9, 12, 9, 7, 4, 7,
                          0, 2, 4, 7, 9, 12, 14, 12, 9, 7, 4, 2, 4, 2, 0, -1};
  const int bass[8] = {0, 0, -3, -3, -5, -5, -7, -5};
  std::vector<float> s(static_cast<size_t>(len * kRate), 0.f);
  auto note = [&](float start, float dur, float freq, float amp, bool square) {
    size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float ph = std::fmod(freq * t, 1.f);
      float w = square ? (ph < 0.5f ? 0.6f : -0.6f) : std::sin(kTau * ph) + 0.3f * std::sin(2.f * kTau * ph);
      // Every note dies out inside its slot, so the loop restarts cleanly.
      float e = env(t, 0.01f, dur * 0.35f) * (1.f - t / dur);
      s[a + i] += amp * e * w;
    }
  };
  auto hz = [](int semis, float base) { return base * std::pow(2.f, static_cast<float>(semis) / 12.f); };
  for (int i = 0; i < 32; ++i)
    if (melody[i] >= 0) note(static_cast<float>(i) * beat, beat * 0.95f, hz(melody[i], 523.25f), 0.35f, false);
  for (int b = 0; b < bars; ++b)
    for (int k = 0; k < 4; ++k)
      note((static_cast<float>(b) * 4.f + static_cast<float>(k)) * beat, beat * 0.9f, hz(bass[b], 130.81f),
           k % 2 ? 0.18f : 0.25f, true);
  // A soft hat on the off-beats.
  Noise n{99};
  for (int i = 0; i < bars * 4; ++i) {
    size_t a = static_cast<size_t>((static_cast<float>(i) + 0.5f) * beat * kRate);
    for (size_t j = 0; j < static_cast<size_t>(0.05f * kRate) && a + j < s.size(); ++j)
      s[a + j] += 0.08f * n.next() * std::exp(-static_cast<float>(j) / (0.01f * kRate));
  }
  return s;
}

Clips make() {
  Clips c;
  c.music = clip("Music", music(), 0.35f);
  {
    Noise n{7};
    LowPass lp;
    c.rollRoad = clip("RollRoad", loop(1.2f, [&](float t) {
      // Tyre rumble: low noise with a faint bumping of the road seams.
      return lp(n.next(), 180.f) * (0.8f + 0.2f * std::sin(kTau * 5.f * t)) + 0.05f * std::sin(kTau * 55.f * t);
    }), 0.55f);
  }
  {
    Noise n{11};
    LowPass lo, hi;
    c.rollSnow = clip("RollSnow", loop(1.2f, [&](float t) {
      // Crunching snow: a band of hiss that swells a few times a second.
      float x = n.next();
      float band = lo(x, 2500.f) - hi(x, 500.f);
      return band * (0.6f + 0.4f * std::fabs(std::sin(kTau * 3.3f * t)));
    }), 0.45f);
  }
  {
    Noise n{13};
    LowPass lp;
    c.rollFly = clip("RollFly", loop(1.6f, [&](float t) {
      // Wind past the ears, gusting slowly.
      return lp(n.next(), 420.f + 260.f * std::sin(kTau * 0.625f * t));
    }), 0.3f);
  }
  c.jump = clip("Jump", render(0.3f, [](float t) { return std::sin(glide(t, 280.f, 900.f, 0.3f)) * env(t, 0.005f, 0.1f); }),
                0.6f);
  {
    Noise n{17};
    LowPass lp;
    c.land = clip("Land", render(0.35f, [&](float t) {
      return std::sin(glide(t, 110.f, 40.f, 0.35f)) * env(t, 0.002f, 0.08f) + 0.5f * lp(n.next(), 900.f) * env(t, 0.001f, 0.04f);
    }), 0.8f);
  }
  {
    Noise n{19};
    LowPass lp;
    c.speedup = clip("Speedup", render(0.7f, [&](float t) {
      float whoosh = lp(n.next(), 300.f + 4000.f * t);
      return (0.7f * whoosh + 0.4f * std::sin(glide(t, 300.f, 1200.f, 0.7f))) * env(t, 0.05f, 0.3f);
    }), 0.6f);
  }
  {
    Noise n{23};
    c.hit = clip("Hit", render(0.3f, [&](float t) {
      float thud = std::sin(glide(t, 160.f, 60.f, 0.3f)) > 0.f ? 0.5f : -0.5f;
      return (0.7f * n.next() + thud) * env(t, 0.001f, 0.06f);
    }), 0.7f);
  }
  c.die = clip("Die", render(0.9f, [](float t) {
    return std::sin(glide(t, 620.f, 140.f, 0.9f) + 0.8f * std::sin(kTau * 9.f * t)) * env(t, 0.01f, 0.4f);
  }), 0.6f);
  c.finish = clip("Finish", render(1.2f, [](float t) {
    // A rising arpeggio that rings on its top note.
    const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
    float v = 0.f;
    for (int k = 0; k < 4; ++k) {
      float s = static_cast<float>(k) * 0.12f;
      if (t >= s) v += std::sin(kTau * notes[k] * (t - s)) * env(t - s, 0.005f, k == 3 ? 0.5f : 0.15f);
    }
    return v;
  }), 0.6f);
  // A knock-out: a rubbery pop falling away with a rattle of scattered parts.
  for (float pitch : {1.f, 0.84f, 1.19f}) {
    Noise n{static_cast<uint32_t>(31 + pitch * 100.f)};
    LowPass lp;
    c.knockOuts.push_back(clip("KnockOut", render(0.5f, [&](float t) {
      float pop = std::sin(glide(t, 900.f * pitch, 180.f * pitch, 0.18f)) * env(t, 0.002f, 0.07f);
      float rattle = lp(n.next(), 2200.f) * env(t, 0.01f, 0.12f) * (0.6f + 0.4f * std::sin(kTau * 23.f * t));
      return pop + 0.6f * rattle;
    }), 0.7f));
  }
  return c;
}

}  // namespace

namespace {

// The clips being made on a worker thread, once Prepare() has started them.
std::mutex& bankMutex() {
  static std::mutex m;
  return m;
}
std::future<Clips>& pending() {
  static std::future<Clips> f;
  return f;
}
bool& taken() {
  static bool t = false;
  return t;
}

}  // namespace

void Prepare() {
  if (!hr::CanRunWorkerThreads()) return;  // Get() makes them when first asked
  std::lock_guard<std::mutex> lock(bankMutex());
  if (taken() || pending().valid()) return;
  try {
    pending() = std::async(std::launch::async, make);
  } catch (const std::system_error&) {
    // No thread to be had: Get() makes them when first asked.
  }
}

const Clips& Get() {
  static const Clips clips = [] {
    std::lock_guard<std::mutex> lock(bankMutex());
    taken() = true;
    return pending().valid() ? pending().get() : make();
  }();
  return clips;
}

void Fill(SoundManager& sm) {
  const Clips& c = Get();
  sm.bgmMain = c.music;
  sm.playerDieClip = c.die;
  sm.playerHitClip = c.hit;
  sm.playerJumpClip = c.jump;
  sm.playerLandClip = c.land;
  sm.playerSpeedupClip = c.speedup;
  sm.playerFinishClip = c.finish;
  sm.playerRollRoadClip = c.rollRoad;
  sm.playerRollSnowClip = c.rollSnow;
  sm.playerRollFlyClip = c.rollFly;
}

}  // namespace SoundBank
