#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace hr {

// The engine's one generator (xoshiro128**), seedable so runs repeat.
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0x5eed) { seed_(seed); }
  void seed_(uint64_t seed);
  uint32_t next();
  // Whole number in [minInclusive, maxExclusive); min when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Real number in the closed interval [min, max].
  float range(float min, float max);
  float value();  // [0, 1]
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

 private:
  uint32_t s_[4];
};

// The common engine's static spelling; draws from the current engine's generator.
namespace Random {
void InitState(uint64_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float min, float max);
float value();
Vector2 insideUnitCircle();
Vector3 insideUnitSphere();
Vector3 onUnitSphere();
RandomGenerator& generator();
}  // namespace Random

}  // namespace hr
