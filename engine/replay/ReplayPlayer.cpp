/*
 * Feeds a recorded run back into an engine, one frame per step() call. Marks due by the current
 * frame are consumed in recorded order: pointer and key events wait in the source until the engine
 * polls it, while shortcuts, screen changes and pause actions go to the engine at once. The frame
 * then runs with its recorded length, and fixedStep() checks the racer's position against the
 * recorded poses until the first mismatch.
 */
#include "engine/replay/ReplayPlayer.h"

#include <utility>
#include <vector>

#include "engine/math/BitCast.h"
#include "engine/services/PauseControl.h"

namespace hr {

// The recorded events of the frame being run, handed over when the frame polls its input.
class ReplayPlayer::Source : public InputSource {
 public:
  std::vector<PointerEvent> events;
  std::vector<KeyEvent> keys;
  void poll(double, std::vector<PointerEvent>& out) override {
    out.insert(out.end(), events.begin(), events.end());
    // Cleared once handed over, or the next poll would deliver the same events again.
    events.clear();
  }
  void pollKeys(double, std::vector<KeyEvent>& out) override {
    out.insert(out.end(), keys.begin(), keys.end());
    keys.clear();
  }
};

ReplayPlayer::ReplayPlayer(Engine& engine, std::shared_ptr<const ReplayData> data, PoseSource pose)
    : engine_(engine), data_(std::move(data)), pose_(std::move(pose)), source_(std::make_shared<Source>()) {
  engine_.input().addSource(source_);
}

void ReplayPlayer::startScreen() {
  for (const ReplayMark& m : data_->marks) {
    // Marks are in frame order, so the first later one ends the search. The cursor mark_ stays
    // put, so step() applies this screen mark again.
    if (m.frame > 0) break;
    if (m.kind != ReplayMark::Screen) continue;
    engine_.setScreenSize(m.width, m.height);
    engine_.setPixelRatio(m.pixelRatio);
    return;
  }
}

bool ReplayPlayer::step() {
  if (done()) return false;
  const auto frame = static_cast<uint32_t>(frame_);
  const std::vector<ReplayMark>& marks = data_->marks;
  for (; mark_ < marks.size() && marks[mark_].frame <= frame; ++mark_) {
    const ReplayMark& m = marks[mark_];
    switch (m.kind) {
      case ReplayMark::Event:
        source_->events.push_back(m.event);
        break;
      case ReplayMark::Key:
        source_->keys.push_back(m.key);
        break;
      case ReplayMark::Shortcut:
        engine_.input().pushShortcut(m.shortcut);
        break;
      case ReplayMark::Screen:
        engine_.setScreenSize(m.width, m.height);
        engine_.setPixelRatio(m.pixelRatio);
        break;
      case ReplayMark::Pause: {
        PauseControl& pause = PauseControl::of(engine_);
        if (m.action == PauseAction::Pressed)
          pause.pressed(m.cause);
        else if (m.action == PauseAction::LostFocus)
          pause.lostFocus();
        else
          pause.tapped();
        break;
      }
    }
  }
  engine_.frame(data_->frameLength(frame_));
  ++frame_;
  return true;
}

void ReplayPlayer::fixedStep(float) {
  if (diverged_) return;
  const long step = engine_.physicsSteps();
  const std::vector<ReplayRace>& races = data_->races;
  // Skips races whose poses are used up: with firstStep 100 and 50 poses, steps 100 to 149 belong
  // to the race and step 150 moves on.
  while (race_ < races.size() && step >= races[race_].firstStep + static_cast<long>(races[race_].poses.size()))
    ++race_;
  if (race_ >= races.size() || step < races[race_].firstStep) return;
  const ReplayPose& want = races[race_].poses[static_cast<size_t>(step - races[race_].firstStep)];
  std::optional<RacerPose> got = pose_ ? pose_(engine_) : std::nullopt;
  // Comparing bits makes 0 and -0 differ and lets identical NaNs match, unlike ==.
  auto same = [](float a, float b) { return BitCast<uint32_t>(a) == BitCast<uint32_t>(b); };
  if (!got || !same(got->pos.x, want.pos.x) || !same(got->pos.y, want.pos.y) || !same(got->pos.z, want.pos.z))
    diverged_ = step;
}

}  // namespace hr
