#pragma once
#include <functional>

namespace hr {

class Engine;
class Graphic;

// One graphic met while walking the canvases, with the canvas-group state above it.
struct GraphicVisit {
  Graphic* graphic;
  float alpha;          // product of the canvas groups' alphas
  bool blocksRaycasts;  // every canvas group above blocks raycasts
};

// Lays out every root canvas of the engine and visits its enabled graphics on active
// objects in drawing order: canvases by sortingOrder, each depth first, parents before
// children. A disabled nested canvas hides its subtree.
void WalkCanvases(Engine& engine, const std::function<void(const GraphicVisit&)>& f);

}  // namespace hr
