/*
 * Samples a smooth curve through control points. The node overload extracts positions and passes
 * them on; the position overload walks the segments, choosing four neighbouring points for each
 * sample.
 */
#include "game/track/editor/SplineCalculation.h"

using hr::Vector3;

Vector3 SplineCalculation::CatmullRom(Vector3 previous, Vector3 start, Vector3 end, Vector3 next, float elapsedTime,
                                      float duration) {
  float t = elapsedTime / duration;
  float t2 = t * t;
  float t3 = t2 * t;
  // The weights sum to 1. At t = 0 only start counts, at t = 1 only end; halfway they are -0.0625,
  // 0.5625, 0.5625 and -0.0625.
  return previous * (-0.5f * t3 + t2 - 0.5f * t) + start * (1.5f * t3 - 2.5f * t2 + 1.f) +
         end * (-1.5f * t3 + 2.f * t2 + 0.5f * t) + next * (0.5f * t3 - 0.5f * t2);
}

std::vector<Vector3> SplineCalculation::NewCatmullRom(const std::vector<hr::Transform*>& nodes, int slices,
                                                      bool loop) {
  std::vector<Vector3> positions;
  positions.reserve(nodes.size());
  for (hr::Transform* t : nodes) positions.push_back(t->position());
  return NewCatmullRom(positions, slices, loop);
}

std::vector<Vector3> SplineCalculation::NewCatmullRom(const std::vector<Vector3>& nodes, int slices, bool loop) {
  std::vector<Vector3> out;
  if (nodes.size() < 2) return out;
  out.push_back(nodes[0]);
  const int last = static_cast<int>(nodes.size()) - 1;
  for (int c = 0; loop ? c <= last : c < last; ++c) {
    int n = (loop && c == last) ? 0 : c + 1;
    // An open curve repeats its end nodes as the missing neighbours; a loop wraps round to the
    // other end.
    int nn = n == last ? (loop ? 0 : n) : n + 1;
    int p = c == 0 ? (loop ? last : 0) : c - 1;
    // Starts at 1 because the segment's first point is already in the list. Three nodes with 4
    // slices give 11 points open, 16 looped.
    for (int i = 1; i <= slices + 1; ++i)
      out.push_back(CatmullRom(nodes[p], nodes[c], nodes[n], nodes[nn], static_cast<float>(i),
                               static_cast<float>(slices + 1)));
  }
  return out;
}
