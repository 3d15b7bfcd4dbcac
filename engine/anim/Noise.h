#pragma once

namespace hr::Noise {

// Smooth gradient noise in one dimension: continuous, about [-1, 1], 0 at whole numbers,
// repeating every 256 units.
float Perlin1(float x);

}  // namespace hr::Noise
