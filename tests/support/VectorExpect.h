#pragma once
#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

// Component-wise near-equality for vectors, with a failure that names the bad axis.
inline void expectNear(hr::Vector3 a, hr::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
