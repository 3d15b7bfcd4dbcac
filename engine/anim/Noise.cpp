#include "engine/anim/Noise.h"

#include <cmath>
#include <cstdint>

namespace hr::Noise {
namespace {

// Gradient in [-1, 1] for lattice point i, from a small integer hash.
float gradient(int i) {
  uint32_t h = static_cast<uint32_t>(i & 255) * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.f;
}

}  // namespace

float Perlin1(float x) {
  // It repeats every 256 units, so any x reads the same one period: far out, or infinite, a
  // lattice index would not fit an int.
  if (!std::isfinite(x)) return 0.f;
  x = std::fmod(x, 256.f);
  if (x < 0.f) x += 256.f;
  float f = std::floor(x);
  int i = static_cast<int>(f);
  float t = x - f;
  // Quintic fade keeps the curve smooth through the lattice points.
  float u = t * t * t * (t * (t * 6.f - 15.f) + 10.f);
  float a = gradient(i) * t;
  float b = gradient(i + 1) * (t - 1.f);
  // Two gradients of at most 1 over half a cell peak at 0.5; scale to about [-1, 1].
  return 2.f * (a + (b - a) * u);
}

}  // namespace hr::Noise
