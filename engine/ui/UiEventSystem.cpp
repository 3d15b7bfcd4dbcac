/*
 * Finds the graphics under a screen point by walking the canvases in drawing order and reversing
 * the hits. The other queries build on that one list, so they agree on what is hit. The walk lays
 * out the canvases first, so rects are current.
 */
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/detail/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace hr {

std::vector<Graphic*> UiEventSystem::RaycastGraphics(Engine& engine, Vector2 screenPoint) {
  std::vector<Graphic*> hits;
  WalkCanvases(engine, [&](const GraphicVisit& v) {
    // A graphic skipped here doesn't stop the search, so elements behind it can still be hit.
    if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
    RectTransform* rt = v.graphic->rectTransform();
    if (rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint)) hits.push_back(v.graphic);
  });
  // Drawn last = in front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

std::vector<GameObject*> UiEventSystem::RaycastAll(Engine& engine, Vector2 screenPoint) {
  std::vector<GameObject*> out;
  for (Graphic* g : RaycastGraphics(engine, screenPoint)) out.push_back(g->gameObject());
  return out;
}

std::vector<GameObject*> UiEventSystem::RaycastAll(Vector2 screenPoint) {
  return RaycastAll(Engine::current(), screenPoint);
}

bool UiEventSystem::IsPointerOverUi(Vector2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

}  // namespace hr
