#pragma once

namespace hr {

// Where text sits in its box (UI texts) or relative to its origin (3D labels); lines of
// several-line text are justified the same way (left, centre or right).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace hr
