/*
 * Turns the control points into a curve and draws it as line segments. `sequence` is derived from
 * `path`, so FillSequence has to run before DrawSequence, and again after a control point moves.
 */
#include "game/track/editor/SplinePath.h"

#include "engine/graphics/Gizmos.h"
#include "game/track/editor/SplineCalculation.h"

void SplinePath::Awake() { FillSequence(); }

void SplinePath::OnDrawGizmos() {
  FillSequence();
  DrawSequence();
}

void SplinePath::FillSequence() {
  std::vector<hr::Transform*> nodes;
  nodes.reserve(path.size());
  for (const auto& t : path)
    if (t) nodes.push_back(t.get());
  sequence = SplineCalculation::NewCatmullRom(nodes, steps, loop);
}

void SplinePath::DrawSequence() const {
  hr::Gizmos::color = color;
  // Starting at 1 means an empty or one-point curve draws nothing.
  for (size_t i = 1; i < sequence.size(); ++i) hr::Gizmos::DrawLine(sequence[i - 1], sequence[i]);
  if (loop && sequence.size() > 1) hr::Gizmos::DrawLine(sequence.back(), sequence.front());
}

void SplinePath::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("steps", steps);
  v("loop", loop);
  v("color", color);
  v("path", path);
  v("sequence", sequence);
  v("pathPositions", pathPositions);
  v("isLoaded", isLoaded);
}
