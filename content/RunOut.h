#pragma once
#include <cstddef>

#include "content/TrackPath.h"
#include "engine/core/GameObject.h"

// The end of every level, laid out back from the end of its track: the finish line under an
// arch, a kicker across the road that throws the racers onto the run-out, the landing area
// ("ScoreBoard") and the numbered boards ("Score", one per multiplier of the level, in order),
// and the snow wall that closes it. The racers slide to a stop on the boards.
class RunOut {
 public:
  static constexpr float kBoardLength = 7.f;
  static constexpr float kFinishToKicker = 15.f;
  static constexpr float kKickerToBoards = 30.f;  // at least
  static constexpr float kTail = 6.f;  // from the last board to the end of the track
  // Where a racer off the kicker at full speed has slid to a stop, past the kicker, with a
  // little room: the last board always reaches this far, so a level of few boards still
  // has its racers stop on one (they would run on past them into the end wall).
  static constexpr float kStopReach = 64.f;
  // The kicker's arc (a "Jump" pad).
  static constexpr int kKickGravity = -15;
  static constexpr int kKickFallSpeed = 30;

  RunOut(const TrackPath& path, const LevelData& level);

  // Track units from the finish line to the end of the track, for `boards` boards. Inline,
  // so the level reader checks a level's length without the scene code.
  static constexpr float Length(size_t boards) {
    return kFinishToKicker + KickerToBoards(boards) + kBoardLength * static_cast<float>(boards) + kTail;
  }
  // From the kicker to the first board.
  static constexpr float KickerToBoards(size_t boards) {
    const float gap = kStopReach - kBoardLength * static_cast<float>(boards);
    return gap > kKickerToBoards ? gap : kKickerToBoards;
  }

  float finish() const { return finish_; }
  float kicker() const { return kicker_; }
  float boardsFrom() const { return boardsFrom_; }
  float boardsTo() const { return boardsTo_; }

  void build(hr::Transform* parent) const;

 private:
  void finishArch(hr::Transform* parent) const;
  void kickerPad(hr::Transform* parent) const;
  void boards(hr::Transform* parent) const;
  void endWall(hr::Transform* parent) const;

  const TrackPath& path_;
  const LevelData& level_;
  float finish_, kicker_, boardsFrom_, boardsTo_;
};
