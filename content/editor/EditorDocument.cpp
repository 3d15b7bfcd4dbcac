#include "content/editor/EditorDocument.h"

#include <map>

namespace {

// The number of a control point's name, or 0 when it is not one ("WP_" and digits).
int pointNumber(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "WP_") != 0) return 0;
  int n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || n > 100000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

}  // namespace

EditorDocument EditorDocument::FromLevel(const LevelData& level) {
  EditorDocument d;
  d.level = level;
  const auto& cps = level.controlPoints;
  for (size_t i = 0; i < cps.size(); ++i) {
    EditorPoint p;
    p.name = "WP_" + std::to_string(i + 1);
    p.position = cps[i];
    // Facing along the track, so a point spawned ahead of the last one carries it on.
    hr::Vector3 ahead = i + 1 < cps.size() ? cps[i + 1] - cps[i] : (i > 0 ? cps[i] - cps[i - 1] : hr::Vector3::forward());
    ahead.y = 0;
    if (ahead.sqrMagnitude() > 1e-6f) p.rotation = hr::Quaternion::LookRotation(ahead.normalized());
    d.points.push_back(p);
  }
  return d;
}

std::vector<int> EditorDocument::curve() const {
  // As the spline finds them: the first object of each name, by path, until a number is missing.
  std::map<int, int> byNumber;
  for (size_t i = 0; i < points.size(); ++i)
    if (int n = pointNumber(points[i].name); n > 0) byNumber.emplace(n, static_cast<int>(i));
  std::vector<int> out;
  for (int k = 1;; ++k) {
    auto it = byNumber.find(k);
    if (it == byNumber.end()) break;
    out.push_back(it->second);
  }
  return out;
}

std::vector<int> EditorDocument::strays() const {
  std::vector<bool> on(points.size(), false);
  for (int i : curve()) on[static_cast<size_t>(i)] = true;
  std::vector<int> out;
  for (size_t i = 0; i < points.size(); ++i)
    if (!on[i]) out.push_back(static_cast<int>(i));
  return out;
}

void EditorDocument::sync() {
  level.controlPoints.clear();
  for (int i : curve()) level.controlPoints.push_back(points[static_cast<size_t>(i)].position);
}

void EditHistory::push(EditorDocument doc, std::string what) {
  entries_.resize(at_ + 1);
  if (savedAt_ > at_) savedAt_ = static_cast<size_t>(-1);  // the saved state is gone from the list
  entries_.push_back({std::move(doc), std::move(what)});
  ++at_;
  if (entries_.size() > kMaxSteps) {
    entries_.erase(entries_.begin());
    --at_;
    if (savedAt_ != static_cast<size_t>(-1)) savedAt_ = savedAt_ == 0 ? static_cast<size_t>(-1) : savedAt_ - 1;
  }
}

std::string EditHistory::undo() {
  if (!canUndo()) return {};
  return entries_[at_--].what;
}

std::string EditHistory::redo() {
  if (!canRedo()) return {};
  return entries_[++at_].what;
}
