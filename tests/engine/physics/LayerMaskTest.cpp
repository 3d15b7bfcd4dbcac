/*
 * Checks that layer names, numbers and bit masks agree, for built-in layers, unknown names and
 * layers named at run time.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"

namespace hr {
namespace {

TEST(LayerMaskTest, BuiltInNamesMasksAndUserLayers) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Road"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit, so the mask is 256 | 16 = 272.
  EXPECT_EQ(LayerMask::GetMask("Road", "Water", "Nope"), (1 << 8) | (1 << 4));

  int l = LayerMask::AddLayer("Traffic");
  EXPECT_GT(l, 8);
  EXPECT_EQ(LayerMask::AddLayer("Traffic"), l);
  EXPECT_EQ(LayerMask::NameToLayer("Traffic"), l);
  EXPECT_FALSE(LayerMask::SetLayerName(0, "Mine"));      // built-in
  EXPECT_FALSE(LayerMask::SetLayerName(30, "Road"));     // name taken
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Effects"));
  // Layer 31 uses the sign bit, hence the unsigned shift before the cast.
  EXPECT_EQ(LayerMask::GetMask("Effects"), static_cast<int>(1u << 31));
}

}  // namespace
}  // namespace hr
