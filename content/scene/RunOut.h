#pragma once
#include "content/level/TrackLength.h"
#include "content/scene/TrackPath.h"
#include "engine/core/GameObject.h"

// The end of every level, laid out back from the end of its track: the finish line under an
// arch, a kicker across the road that throws the racers onto the run-out, the landing area
// ("ScoreBoard") and the numbered boards ("Score", one per multiplier of the level, in order),
// and the snow wall that closes it. The racers slide to a stop on the boards.
class RunOut : public RunOutLayout {
 public:
  // The kicker's arc (a "Jump" pad).
  static constexpr int kKickGravity = -15;
  static constexpr int kKickFallSpeed = 30;

  RunOut(const TrackPath& path, const LevelData& level);

  float finish() const { return finish_; }
  float kicker() const { return kicker_; }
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
