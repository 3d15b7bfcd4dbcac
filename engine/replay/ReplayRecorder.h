#pragma once
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/replay/RacerPose.h"
#include "engine/replay/ReplayFile.h"

namespace hr {

// Records a run as it happens, from the engine's first frame: at the input seam every event
// with its frame, every pause report, the screen's size, each frame's length when `timed`
// (a window's frames are as long as the machine makes them), and the player's racer after
// each physics step (from `pose`). It only watches: the run goes the same without it.
// Add it after the physics world, so a step's pose is the one the step left.
class ReplayRecorder : public EngineModule {
 public:
  // Beyond this the recording stops (days of bot races in one run) rather than fill memory.
  static constexpr size_t kDefaultMaxBytes = size_t{64} << 20;

  ReplayRecorder(Engine& engine, PoseSource pose, bool timed, size_t maxBytes = kDefaultMaxBytes);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  void fixedStep(float dt) override;

  ReplayData& data() { return data_; }
  const ReplayData& data() const { return data_; }
  // The recording reached its size limit and stopped; what it holds is not the whole run.
  bool full() const { return full_; }

 private:
  void frameStarted(double realDt);
  void mark(ReplayMark m);
  bool room(size_t bytes);

  Engine& engine_;
  PoseSource pose_;
  bool timed_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  bool full_ = false;
  ReplayData data_;
  int width_ = 0, height_ = 0;
  float ratio_ = 0.f;
  long lastPoseStep_ = -2;
  int poseScene_ = 0;
};

}  // namespace hr
