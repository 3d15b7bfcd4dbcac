#include "engine/replay/ReplayRecorder.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/PauseControl.h"

namespace hr {

ReplayRecorder::ReplayRecorder(Engine& engine, PoseSource pose, bool timed, size_t maxBytes)
    : engine_(engine), pose_(std::move(pose)), timed_(timed), maxBytes_(maxBytes) {
  engine_.frameTap = [this](double realDt) { frameStarted(realDt); };
  engine_.input().tap = [this](const PointerEvent& e) {
    ReplayMark m;
    m.kind = ReplayMark::Event;
    m.event = e;
    mark(m);
  };
  engine_.input().keyTap = [this](const KeyEvent& k) {
    ReplayMark m;
    m.kind = ReplayMark::Key;
    m.key = k;
    mark(m);
  };
  engine_.input().shortcutTap = [this](const std::string& name) {
    ReplayMark m;
    m.kind = ReplayMark::Shortcut;
    m.shortcut = name;
    mark(m);
  };
  PauseControl::of(engine_).tap = [this](PauseAction action, PauseCause cause) {
    ReplayMark m;
    m.kind = ReplayMark::Pause;
    m.action = action;
    m.cause = cause;
    mark(m);
  };
}

// Modules go with their engine, the pause (made first) before this one: only the engine's
// own taps are left to clear, and other modules may be gone already.
ReplayRecorder::~ReplayRecorder() {
  engine_.frameTap = nullptr;
  engine_.input().tap = nullptr;
  engine_.input().keyTap = nullptr;
  engine_.input().shortcutTap = nullptr;
}

bool ReplayRecorder::room(size_t bytes) {
  if (full_) return false;
  if (bytes_ + bytes <= maxBytes_) {
    bytes_ += bytes;
    return true;
  }
  full_ = true;
  Debug::LogWarning("the run's recording reached its size limit and stopped; no replay is kept of it");
  return false;
}

void ReplayRecorder::mark(ReplayMark m) {
  if (!room(sizeof m + m.key.key.size() + m.shortcut.size())) return;
  m.frame = static_cast<uint32_t>(engine_.time().frameCount);
  data_.marks.push_back(m);
}

void ReplayRecorder::frameStarted(double realDt) {
  if (full_) return;
  // The first frame says the size too: a window may be given another than it asked for.
  if (data_.frames == 0 || engine_.screenWidth() != width_ || engine_.screenHeight() != height_ ||
      engine_.pixelRatio() != ratio_) {
    width_ = engine_.screenWidth();
    height_ = engine_.screenHeight();
    ratio_ = engine_.pixelRatio();
    ReplayMark m;
    m.kind = ReplayMark::Screen;
    m.width = width_;
    m.height = height_;
    m.pixelRatio = ratio_;
    mark(m);
  }
  if (timed_) {
    if (!room(sizeof(uint32_t))) return;
    // The window rounds its frames to the microsecond, so this is the length the engine got.
    data_.micros.push_back(static_cast<uint32_t>(std::llround(std::clamp(realDt, 0.0, 60.0) * 1e6)));
  } else if (data_.frames == 0) {
    data_.frameDt = realDt;
  }
  ++data_.frames;
}

void ReplayRecorder::fixedStep(float) {
  if (full_ || !pose_) return;
  std::optional<RacerPose> pose = pose_(engine_);
  if (!pose || !room(sizeof(ReplayPose))) return;
  // The step being taken: the engine counts it once every module has stepped.
  const long step = engine_.physicsSteps();
  const int scene = engine_.activeScene().handle;
  if (step != lastPoseStep_ + 1 || scene != poseScene_ || data_.races.empty()) {
    data_.races.push_back({});
    data_.races.back().firstStep = step;
  }
  lastPoseStep_ = step;
  poseScene_ = scene;
  ReplayRace& race = data_.races.back();
  if (pose->moving && race.moveStep < 0) race.moveStep = step;
  race.poses.push_back({pose->pos, pose->rot});
}

}  // namespace hr
