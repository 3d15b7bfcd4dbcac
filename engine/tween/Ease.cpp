/*
 * Computes the easing curves as closed formulas on clamped time and gives their names. Evaluate
 * picks one formula for each enumeration value. The elastic and bounce families share two helpers
 * that describe the Out shape: the In form turns it around as 1 - f(1 - t), and the InOut form
 * joins half-size copies of both. No state is kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace hr::Easing {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;

// Four arcs of one parabola, meeting at height 1. Each later branch shifts t to the middle of its
// arc and adds the height of that arc's lowest point. For t = 0.5 the second branch applies: t
// becomes about -0.045, and 0.0156 + 0.75 gives 0.7656.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Period 0.3 of the unit interval, amplitude 1: the usual springy overshoot.
float outElastic(float t) {
  // The ends are returned as they are because the formula misses the last one: at t = 1 it gives
  // about 1.0005.
  if (t <= 0.f || t >= 1.f) return t;
  constexpr float p = 0.3f;
  return std::pow(2.f, -10.f * t) * std::sin((t - p / 4.f) * (2.f * Mathf::PI) / p) + 1.f;
}

}  // namespace

float Evaluate(Ease ease, float t, float s) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(Mathf::PI * t) - 1.f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.f - t; return 1.f - u * u * u; }
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * (1.f - t) * (1.f - t) * (1.f - t);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1.f - t; return 1.f - u * u * u * u; }
    case Ease::InOutQuart: { float u = 1.f - t; return t < 0.5f ? 8.f * t * t * t * t : 1.f - 8.f * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1.f - t; return 1.f - u * u * u * u * u; }
    case Ease::InOutQuint: { float u = 1.f - t; return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - 16.f * u * u * u * u * u; }
    // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
    case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      if (t <= 0.f || t >= 1.f) return t;
      return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
    // The clamp above keeps the value under the root from going negative.
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                      : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
    case Ease::InBack: return t * t * ((s + 1.f) * t - s);
    case Ease::OutBack: { float u = t - 1.f; return u * u * ((s + 1.f) * u + s) + 1.f; }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is enlarged to make up for it. With
      // the default s, k is about 2.595: the dip is 0.2 before halving and 0.1 after, the same as
      // InBack's.
      float k = s * 1.525f;
      if (t < 0.5f) { float u = 2.f * t; return 0.5f * u * u * ((k + 1.f) * u - k); }
      float u = 2.f * t - 2.f;
      return 0.5f * (u * u * ((k + 1.f) * u + k) + 2.f);
    }
    case Ease::InElastic: return 1.f - outElastic(1.f - t);
    case Ease::OutElastic: return outElastic(t);
    case Ease::InOutElastic:
      // Each half stretches its part of t to the full interval: t = 0.25 reads the helper at 0.5,
      // and so does t = 0.75.
      return t < 0.5f ? 0.5f * (1.f - outElastic(1.f - 2.f * t)) : 0.5f * outElastic(2.f * t - 1.f) + 0.5f;
    case Ease::InBounce: return 1.f - outBounce(1.f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.f - outBounce(1.f - 2.f * t)) : 0.5f * outBounce(2.f * t - 1.f) + 0.5f;
  }
  // Reached only by a value outside the enumeration, which then acts as Linear.
  return t;
}

const char* Name(Ease ease) {
  // Indexed by the enumeration's value, so the order here must match the one in Ease.h.
  static const char* const kNames[] = {
      "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",    "OutBack",    "InOutBack",    "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce", "InOutBounce"};
  // As unsigned, a negative value becomes a huge one, so the single upper bound check covers both
  // sides.
  auto i = static_cast<unsigned>(ease);
  return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

}  // namespace hr::Easing
