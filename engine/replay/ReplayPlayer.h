#pragma once
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/replay/RacerPose.h"
#include "engine/replay/ReplayFile.h"

namespace hr {

// Plays a recording back into an engine built as the recorded one was: before each frame the
// pause reports and the screen size of that frame, then the frame with its recorded length,
// whose input is the recorded events. No other input may reach the engine. After each
// physics step the player's racer is compared with the recorded one, bit for bit: a replay
// that goes differently stops being "the same race" at once instead of going on unnoticed.
// Add it after the physics world, as the recorder was.
class ReplayPlayer : public EngineModule {
 public:
  ReplayPlayer(Engine& engine, std::shared_ptr<const ReplayData> data, PoseSource pose);

  // The screen the recording's first frame had, for building the first scene on it (the
  // recorded run built its scene on that screen too).
  void startScreen();
  // Runs the next recorded frame; false once they are all played.
  bool step();
  bool done() const { return frame_ >= data_->frames; }
  long frame() const { return frame_; }
  // The length of the next frame, or 0 when none is left.
  double nextLength() const { return done() ? 0.0 : data_->frameLength(frame_); }
  // The first physics step at whose end the racer was not where the recording has it.
  std::optional<long> divergedAt() const { return diverged_; }

  void fixedStep(float dt) override;

 private:
  class Source;
  Engine& engine_;
  std::shared_ptr<const ReplayData> data_;
  PoseSource pose_;
  std::shared_ptr<Source> source_;
  long frame_ = 0;
  size_t mark_ = 0;
  size_t race_ = 0;
  std::optional<long> diverged_;
};

}  // namespace hr
