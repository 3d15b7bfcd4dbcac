/*
 * Expands a 64-bit seed into 128 bits of state and derives every integer, float and point from
 * next(), so the same seed and the same order of calls repeat a run. The rejection loops use a
 * varying number of draws. The free functions share one generator, with no locking.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace hr {
namespace {

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void RandomGenerator::seed_(uint64_t seed) {
  // splitmix() advances `seed` itself, so the two calls yield different words.
  uint64_t a = splitmix(seed), b = splitmix(seed);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // From an all-zero state next() would return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomGenerator::next() {
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int RandomGenerator::range(int lo, int hi) {
  if (hi <= lo) return lo;
  // 64-bit arithmetic, since hi - lo can exceed an int. For range(-5, 5) span is 10; a draw of
  // 0xC0000000 makes the high half of m 7, so the result is 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Lemire's multiply-shift with rejection: unbiased.
  uint64_t m = static_cast<uint64_t>(next()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    // The division runs only in this rare case; for span 10 the threshold is 6, and low halves 0
    // to 5 are redrawn.
    uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
    while (low < threshold) {
      m = static_cast<uint64_t>(next()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 lets 1 itself come out.
float RandomGenerator::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomGenerator::range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vector2 RandomGenerator::insideUnitCircle() {
  for (;;) {
    Vector2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
    if (p.sqrMagnitude() <= 1.f) return p;
  }
}

Vector3 RandomGenerator::insideUnitSphere() {
  for (;;) {
    Vector3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (p.sqrMagnitude() <= 1.f) return p;
  }
}

Vector3 RandomGenerator::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

}  // namespace hr

namespace hr::Random {

RandomGenerator& generator() {
  static RandomGenerator g;
  return g;
}
void InitState(uint64_t seed) { generator().seed_(seed); }
int Range(int lo, int hi) { return generator().range(lo, hi); }
float Range(float lo, float hi) { return generator().range(lo, hi); }
float value() { return generator().value(); }
Vector2 insideUnitCircle() { return generator().insideUnitCircle(); }
Vector3 insideUnitSphere() { return generator().insideUnitSphere(); }
Vector3 onUnitSphere() { return generator().onUnitSphere(); }

}  // namespace hr::Random
