#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// Uniform Catmull-Rom curves through control points; the track's path maths.
class SplineCalculation {
 public:
  // Curve through the nodes' positions: the first node, then `slices` + 1 points per
  // segment, each segment ending on its end node. Fewer than 2 nodes give an empty list.
  static std::vector<hr::Vector3> NewCatmullRom(const std::vector<hr::Transform*>& nodes, int slices, bool loop);
  // The same over plain positions (content generation has no control-point objects).
  static std::vector<hr::Vector3> NewCatmullRom(const std::vector<hr::Vector3>& nodes, int slices, bool loop);

 private:
  friend class SplineCalculationTestAccess;
  static hr::Vector3 CatmullRom(hr::Vector3 previous, hr::Vector3 start, hr::Vector3 end, hr::Vector3 next,
                                float elapsedTime, float duration);
};
