#include "game/player/GhostRacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/player/PlayerSystem.h"

hr::ReplayPose GhostRacer::PoseAt(double since) const {
  if (!race || race->poses.empty()) return {};
  const auto& poses = race->poses;
  const double last = static_cast<double>(poses.size() - 1);
  // The pose at the end of the recorded racer's first moving step is index `moved`; before
  // that it stood at the one before.
  const double moved = static_cast<double>(std::max(race->moveStep, race->firstStep) - race->firstStep);
  const double at = std::clamp(moved - 1.0 + (since > 0 ? since / recordedDt : 0.0), 0.0, last);
  const auto i = static_cast<size_t>(std::floor(at));
  const size_t j = std::min(i + 1, poses.size() - 1);
  const float t = static_cast<float>(at - static_cast<double>(i));
  if (t <= 0.f) return poses[i];
  return {hr::Vector3::Lerp(poses[i].pos, poses[j].pos, t), hr::Quaternion::Slerp(poses[i].rot, poses[j].rot, t)};
}

void GhostRacer::FixedUpdate() {
  // Called before the step's physics: the player's first moving step begins now.
  if (!started_ && player && player->startMove) {
    started_ = true;
    startTime_ = gameObject()->engine().time().fixedTime;
  }
}

void GhostRacer::LateUpdate() {
  const bool shown = always || hr::PlayerPrefs::GetInt("Ghost", 1) != 2;
  if (look && look->gameObject()->activeSelf() != shown) look->gameObject()->SetActive(shown);
  if (!shown) return;
  const double since = started_ ? gameObject()->engine().time().fixedTime - startTime_ : -1.0;
  const hr::ReplayPose p = PoseAt(since);
  transform()->set_position(p.pos);
  transform()->set_rotation(p.rot);
}

void GhostRacer::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("recordedDt", recordedDt);
  v("player", player);
  v("look", look);
  v("always", always);
}
