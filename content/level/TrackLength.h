#pragma once
#include <cstddef>
#include <vector>

#include "content/level/LevelFile.h"

// How long a level's road comes out and how much of its end the run-out takes. The level
// reader checks a level against these; the scene builders lay the road and the run-out out
// with the same numbers, so a level that reads is a level that builds.

// The road's centre line from the level's control points, one point every
// `waypointSpacing` units along its arc length (before the jumps' kickers lift it).
std::vector<hr::Vector3> SampleCentreLine(const LevelData& level);
// The same from plain control points (the tube ride's track is sampled alike).
std::vector<hr::Vector3> SampleCentreLine(const std::vector<hr::Vector3>& controlPoints, int slices, float spacing);

// The road's length in units: 0 when the centre line is under three samples, since no road
// is built from so few.
float TrackLength(const LevelData& level);

// The end of every level, laid out back from the end of its track (see RunOut, which builds it).
struct RunOutLayout {
  static constexpr float kBoardLength = 7.f;
  static constexpr float kFinishToKicker = 15.f;
  static constexpr float kKickerToBoards = 30.f;  // at least
  static constexpr float kTail = 6.f;  // from the last board to the end of the track
  // Where a racer off the kicker at full speed has slid to a stop, past the kicker, with a
  // little room: the last board always reaches this far, so a level of few boards still
  // has its racers stop on one (they would run on past them into the end wall).
  static constexpr float kStopReach = 64.f;

  // Track units from the finish line to the end of the track, for `boards` boards.
  static constexpr float Length(size_t boards) {
    return kFinishToKicker + KickerToBoards(boards) + kBoardLength * static_cast<float>(boards) + kTail;
  }
  // From the kicker to the first board.
  static constexpr float KickerToBoards(size_t boards) {
    const float gap = kStopReach - kBoardLength * static_cast<float>(boards);
    return gap > kKickerToBoards ? gap : kKickerToBoards;
  }
};
