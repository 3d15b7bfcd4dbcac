#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/WindowApp.h"
#include "engine/replay/ReplayPlayer.h"

namespace hr::app {

// Watching a replay in the window: the recorded frames at 0.25x to 4x, paused, or a frame at
// a time, under a "REPLAY" mark; once the recording ends, its races' results. It only
// chooses when the next recorded frame runs: what happens in the race is the recording's.
class ReplayViewer : public FrameDriver {
 public:
  static constexpr double kSpeeds[] = {0.25, 0.5, 1.0, 2.0, 4.0};

  ReplayViewer(Engine& engine, ReplayPlayer& player, nlohmann::ordered_json results);
  void drive(double realDt) override;
  void key(Key k) override;

  double speed() const { return kSpeeds[speed_]; }
  bool paused() const { return paused_; }

 private:
  void drawMarks();

  Engine& engine_;
  ReplayPlayer& player_;
  nlohmann::ordered_json results_;
  int speed_ = 2;
  bool paused_ = false;
  int steps_ = 0;  // frames asked for one at a time while paused
  double owed_ = 0.0;  // real time times speed not yet played
};

}  // namespace hr::app
