#pragma once
#include <memory>
#include <vector>

#include "engine/graphics/Material.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace hr {

// One textured, tinted screen rectangle; pixels from the bottom-left of the window.
// The canvas lays these out (headless too); the renderer draws them in order, back to front.
struct UiQuad {
  Vector2 corners[4];  // bottom-left, top-left, top-right, bottom-right
  Vector2 uv0{0, 0};   // bottom-left texture coordinate
  Vector2 uv1{1, 1};   // top-right texture coordinate
  Color color = Color::white();
  std::shared_ptr<Texture> texture;  // null: plain colour
  bool alphaIsCoverage = false;      // font atlas: the texture's alpha masks the colour
};

struct UiDrawList {
  std::vector<UiQuad> quads;
  void clear() { quads.clear(); }
};

}  // namespace hr
