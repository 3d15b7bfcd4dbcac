/*
 * Walks the Catmull-Rom curve through the control points, setting a sample at each full spacing of
 * arc length, and works out the road's length from the number of samples.
 */
#include "content/level/TrackLength.h"

#include "game/track/editor/SplineCalculation.h"

using hr::Vector3;

std::vector<Vector3> SampleCentreLine(const LevelData& level) {
  return SampleCentreLine(level.controlPoints, level.slices, level.waypointSpacing);
}

std::vector<Vector3> SampleCentreLine(const std::vector<Vector3>& controlPoints, int slices, float spacing) {
  std::vector<Vector3> curve = SplineCalculation::NewCatmullRom(controlPoints, slices, false);
  if (curve.empty()) return {};

  // Even spacing along the curve's arc length.
  std::vector<Vector3> pts;
  pts.push_back(curve.front());
  float carried = 0.f;  // length walked since the last sample
  for (size_t i = 1; i < curve.size(); ++i) {
    Vector3 a = curve[i - 1], b = curve[i];
    float seg = Vector3::Distance(a, b);
    float pos = 0.f;
    // Spacing must be above zero for this to end. With spacing 2 and two segments of 3, samples
    // fall at 2, 4 and 6. carried is below spacing when a segment starts, so one of zero length is
    // never divided by.
    while (carried + (seg - pos) >= spacing) {
      pos += spacing - carried;
      carried = 0.f;
      pts.push_back(Vector3::LerpUnclamped(a, b, pos / seg));
    }
    carried += seg - pos;
  }
  return pts;
}

float TrackLength(const LevelData& level) {
  const size_t n = SampleCentreLine(level).size();
  // n samples have n - 1 gaps: 101 samples at spacing 2 make 200 units.
  return n < 3 ? 0.f : level.waypointSpacing * static_cast<float>(n - 1);
}
