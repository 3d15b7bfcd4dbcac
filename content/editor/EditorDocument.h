#pragma once
#include <string>
#include <vector>

#include "content/level/LevelFile.h"
#include "engine/math/Quaternion.h"

// One child of the editor's waypoint folder: a control point when it is named "WP_" and
// its number in the curve's run, as a spline path finds them.
struct EditorPoint {
  std::string name;
  hr::Vector3 position;
  hr::Quaternion rotation = hr::Quaternion::identity();
  hr::Vector3 scale = hr::Vector3::one();
  std::string tag = "Untagged";
  bool shown = true;  // its marker's renderer
};

// The level as the editor holds it: everything the file holds, with the control points as
// the folder's children, which the tools rename, reorder, turn and drop. What is saved is
// what the editor draws: the curve through "WP_1", "WP_2", ... up to the first number that
// is missing. Each edit makes a new document (see EditHistory), so undo is a step back.
struct EditorDocument {
  LevelData level;  // its controlPoints are those of the curve (kept so by sync())
  std::vector<EditorPoint> points;
  bool labelsCleared = false;  // the boards' number labels were removed (not in the file)

  // The level's control points as "WP_1", "WP_2", ..., each facing the next along the track.
  static EditorDocument FromLevel(const LevelData& level);
  // Indices of `points` the curve runs through, in its order.
  std::vector<int> curve() const;
  // Points the curve leaves out: named otherwise, or numbered past a missing one.
  std::vector<int> strays() const;
  // Copies the curve's positions into level.controlPoints.
  void sync();
};

// Undo and redo over whole documents (a level is a few hundred kilobytes at most).
class EditHistory {
 public:
  explicit EditHistory(EditorDocument first) { entries_.push_back({std::move(first), ""}); }
  const EditorDocument& current() const { return entries_[at_].doc; }
  // A new state after `what` ("move WP_3"); the states undone before it are dropped.
  void push(EditorDocument doc, std::string what);
  // Replaces the current state without a new undo step (a drag in progress).
  void amend(EditorDocument doc) { entries_[at_].doc = std::move(doc); }
  bool canUndo() const { return at_ > 0; }
  bool canRedo() const { return at_ + 1 < entries_.size(); }
  // What the step undone or redone was; empty when there is none.
  std::string undo();
  std::string redo();
  // Whether the current state is the one saved last (or loaded).
  bool saved() const { return at_ == savedAt_; }
  void markSaved() { savedAt_ = at_; }

  static constexpr size_t kMaxSteps = 500;

 private:
  struct Entry {
    EditorDocument doc;
    std::string what;
  };
  std::vector<Entry> entries_;
  size_t at_ = 0, savedAt_ = 0;
};
