#include "content/scene/TrackPath.h"

#include <algorithm>
#include <cmath>

#include "content/level/TrackLength.h"
#include "engine/math/Mathf.h"

using hr::Quaternion;
using hr::Vector3;

namespace {

constexpr float kKickLength = 24.f;  // run-up of a jump track
constexpr float kKickHeight = 2.2f;

// A range of sample indices holding every i whose distance spacing * i lies in (from, to]
// (one more on each side against rounding: callers test the exact condition).
std::pair<size_t, size_t> indicesAround(float from, float to, float spacing, size_t n) {
  auto index = [&](float d, float extra) {
    return static_cast<size_t>(std::clamp(std::floor(d / spacing) + extra, 0.f, static_cast<float>(n)));
  };
  return {index(from, 0.f), index(to, 2.f)};
}

// Lifts the road surface into the kickers that throw racers into the jumps. Each jump
// touches only the samples of its own run-up, so building stays linear in the props.
void addKicks(const LevelData& level, float spacing, std::vector<Vector3>& pts) {
  std::vector<float> h(pts.size(), 0.f);
  for (const LevelProp& p : level.props) {
    if (p.type != "jumpTrack") continue;
    auto [first, last] = indicesAround(p.at - kKickLength, p.at, spacing, pts.size());
    for (size_t i = first; i < last; ++i) {
      float t = (spacing * static_cast<float>(i) - (p.at - kKickLength)) / kKickLength;
      if (t > 0.f && t <= 1.f) h[i] = std::max(h[i], kKickHeight * t * t);
    }
  }
  for (size_t i = 0; i < pts.size(); ++i) pts[i].y += h[i];
}

}  // namespace

Quaternion TrackFrame::waypointRotation() const {
  // forward = normal and right = dir, so up = forward × right.
  return Quaternion::LookRotation(normal, Vector3::Cross(normal, dir));
}

Quaternion TrackFrame::rotation() const { return Quaternion::LookRotation(dir, normal); }

TrackPath TrackPath::Build(const LevelData& level) {
  TrackPath path;
  path.spacing_ = level.waypointSpacing;
  std::vector<Vector3> pts = SampleCentreLine(level);
  const size_t n = pts.size();
  if (n < 3) return path;

  addKicks(level, path.spacing_, pts);

  std::vector<Vector3> dirs(n);
  for (size_t i = 0; i < n; ++i) {
    size_t a = i == 0 ? 0 : i - 1, b = i + 1 == n ? n - 1 : i + 1;
    dirs[i] = (pts[b] - pts[a]).normalized();
  }

  // Banking follows the curvature (heading change per unit length), smoothed so the road
  // rolls in and out of a curve instead of twisting at once.
  std::vector<float> turn(n, 0.f);
  for (size_t i = 1; i + 1 < n; ++i) {
    Vector3 d0{dirs[i - 1].x, 0, dirs[i - 1].z}, d1{dirs[i + 1].x, 0, dirs[i + 1].z};
    turn[i] = Vector3::SignedAngle(d0, d1, Vector3::up()) / (2.f * path.spacing_);
  }
  const int window = 6;
  std::vector<float> bank(n, 0.f);
  for (size_t i = 0; i < n; ++i) {
    float sum = 0.f;
    int count = 0;
    for (int k = -window; k <= window; ++k) {
      long j = static_cast<long>(i) + k;
      if (j < 0 || j >= static_cast<long>(n)) continue;
      sum += turn[static_cast<size_t>(j)];
      ++count;
    }
    // A curve of radius 85 or tighter gets the full bank.
    bank[i] = hr::Mathf::Clamp(sum / static_cast<float>(count) * 1.5f, -1.f, 1.f) * level.maxBank;
  }

  path.samples_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    TrackFrame& f = path.samples_[i];
    f.position = pts[i];
    f.dir = dirs[i];
    Vector3 flatSide = Vector3::Cross(Vector3::up(), f.dir).normalized();
    Vector3 up0 = Vector3::Cross(f.dir, flatSide).normalized();
    float b = bank[i] * hr::Mathf::Deg2Rad;
    // Positive bank (a right-hand curve) tilts the surface toward the inside of the curve.
    f.normal = (up0 * std::cos(b) + flatSide * std::sin(b)).normalized();
    f.side = Vector3::Cross(f.normal, f.dir).normalized();
  }

  path.gap_.assign(n, false);
  for (const LevelProp& p : level.props) {
    if (p.type != "jumpTrack") continue;
    path.gaps_.push_back({p.at, p.at + p.length});
    auto [first, last] = indicesAround(p.at, p.at + p.length, path.spacing_, n);
    for (size_t i = first; i < last; ++i) {
      float s = path.spacing_ * static_cast<float>(i);
      if (s > p.at && s < p.at + p.length) path.gap_[i] = true;
    }
  }
  return path;
}

int TrackPath::indexAt(float distance) const {
  if (samples_.empty()) return 0;
  // Clamped as a float first: a distance from anywhere must not overflow the cast.
  const float last = static_cast<float>(samples_.size() - 1);
  const float u = std::floor(distance / spacing_);
  return static_cast<int>(u >= 0.f ? std::min(u, last) : 0.f);
}

TrackFrame TrackPath::frameAt(float distance) const {
  if (samples_.empty()) return {};
  float u = distance / spacing_;
  u = u >= 0.f ? std::min(u, static_cast<float>(samples_.size() - 1)) : 0.f;  // NaN too
  size_t i = static_cast<size_t>(std::floor(u));
  if (i + 1 >= samples_.size()) return samples_.back();
  float t = u - static_cast<float>(i);
  const TrackFrame& a = samples_[i];
  const TrackFrame& b = samples_[i + 1];
  TrackFrame f;
  f.position = Vector3::LerpUnclamped(a.position, b.position, t);
  f.dir = Vector3::LerpUnclamped(a.dir, b.dir, t).normalized();
  f.normal = Vector3::LerpUnclamped(a.normal, b.normal, t).normalized();
  f.side = Vector3::Cross(f.normal, f.dir).normalized();
  return f;
}
