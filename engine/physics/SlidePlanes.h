#pragma once
// The planes one controller Move has run into. Physics sources only.
#include "engine/math/Vector3.h"

namespace hr {

// The planes one Move has run into, and the motion that stays clear of all of them: the
// motion itself, along one plane, or along the crease of two (a wall and the ground
// pressing at once), whichever keeps the most of it; none when nothing is clear. Sliding
// along one plane at a time would zig-zag between a wall and the ground and lose the
// whole move to the gaps it keeps.
class SlidePlanes {
 public:
  // `n`: unit normal of a surface hit, facing the controller.
  void add(Vector3 n);
  Vector3 slide(Vector3 v) const;

 private:
  static constexpr int kMax = 4;
  bool clearOfAll(Vector3 c, int a, int b, float tolerance) const;
  Vector3 pushOff(Vector3 c, int a, int b) const;

  Vector3 planes_[kMax];
  int count_ = 0;
};

}  // namespace hr
