#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Material.h"
#include "engine/math/Color.h"

namespace hr {
class Image;
class RectTransform;
}  // namespace hr
class EnemySpawner;
class PlayerSystem;

// The track from the start (bottom) to the finish (top) along one edge of the screen, with
// the racer's place on it and each opponent still in the race as a small dot in its colour.
// Places are waypoint indices. The opponents are the children of the spawner's `enemyRoot`,
// read each frame: no search through the scene.
class ProgressStrip : public hr::Behaviour {
  HR_COMPONENT(ProgressStrip)

 public:
  hr::Ref<hr::RectTransform> bar;        // the strip; places are fractions of its height
  hr::Ref<hr::RectTransform> racerMark;  // a child of `bar`, drawn over the dots
  hr::Ref<hr::RectTransform> dotRoot;    // a child of `bar` holding the dots
  hr::Ref<PlayerSystem> racer;
  hr::Ref<EnemySpawner> spawner;
  int startIndex = 0;   // waypoint of the start line
  int finishIndex = 1;  // waypoint of the finish line
  std::shared_ptr<hr::Texture> dotSprite;
  float dotSize = 18.f;
  // Colour-blind marks: each dot shows its colour's shape, drawn in its colour (by
  // `EnemyType`), and a little larger, so the shapes read.
  bool marks = false;
  std::vector<std::shared_ptr<hr::Texture>> markSprites;
  float markSize = 26.f;
  int maxDots = 48;  // more would only pile on each other

  // Where a waypoint index lies along the strip, 0 (start) to 1 (finish).
  float Fraction(int wayIndex) const;
  int VisibleDots() const { return visibleDots_; }
  // The dots in use this frame, first VisibleDots() of them.
  const std::vector<hr::Ref<hr::Image>>& Dots() const { return dots_; }

  void Update() override;
  void visit(hr::FieldVisitor& v) override;

 private:
  hr::Image* dot(int i);
  static void place(hr::RectTransform* mark, float fraction);

  std::vector<hr::Ref<hr::Image>> dots_;
  int visibleDots_ = 0;
};
