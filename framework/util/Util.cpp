/*
 * Holds static helpers for searching object trees, measuring them, testing them against the camera
 * view and working with circles. The three Find methods share one recursive walk and differ only
 * in the test they pass to it. The visibility test for an object merges its renderers' boxes
 * through GetBounds, then compares the corners with a view rectangle whose size is kept in static
 * fields between calls.
 */
#include "framework/util/Util.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"

namespace Korvane::Game {

namespace {

constexpr const char* kJavaClass = "com.korvane.androidlib.Util";

// Pre-order walk: the object, then each child's subtree in child order.
template <class Match>
void collect(hr::GameObject* go, std::vector<hr::GameObject*>& out, const Match& match) {
  if (match(*go)) out.push_back(go);
  for (hr::Transform* child : go->transform()->children()) collect(child->gameObject(), out, match);
}

}  // namespace

void Util::AndroidLibCallStatic(const std::string& func) {
  // Desktop builds have no Java VM: obtaining the class fails before any call is made.
  const std::string failure = std::string("Java bridge not available on this platform (class ") + kJavaClass + ")";
  hr::Debug::LogWarning("Something went wrong when calling " + func);
  hr::Debug::LogWarning(failure);
}

hr::Bounds Util::GetBounds(hr::GameObject* go) {
  if (!go) return hr::Bounds();
  // Starting from an inverted infinite box lets the first renderer found set both corners,
  // whatever its coordinates.
  const float inf = std::numeric_limits<float>::infinity();
  hr::Vector3 min(inf, inf, inf), max(-inf, -inf, -inf);
  ComputeBoundsRecursive(go->transform(), min, max);
  return hr::Bounds::FromMinMax(min, max);
}

void Util::ComputeBoundsRecursive(hr::Transform* t, hr::Vector3& min, hr::Vector3& max) {
  if (!t) return;
  for (hr::Transform* child : t->children()) ComputeBoundsRecursive(child, min, max);
  if (auto* r = t->gameObject()->GetComponent<hr::Renderer>()) {
    hr::Bounds b = r->bounds();
    min = hr::Vector3::Min(min, b.min());
    max = hr::Vector3::Max(max, b.max());
  }
}

void Util::DestroyChildrenWithSubString(hr::GameObject* parent, const std::string& substring, bool immediate) {
  if (!parent) return;
  // Matches are gathered before any is destroyed, so the child list is not changed while it is
  // being walked.
  std::vector<hr::GameObject*> doomed;
  for (hr::Transform* child : parent->transform()->children())
    if (child->gameObject()->name().find(substring) != std::string::npos) doomed.push_back(child->gameObject());
  hr::Engine& engine = parent->engine();
  for (hr::GameObject* go : doomed) {
    if (immediate)
      engine.destroyImmediate(go);
    else
      engine.destroy(go);
  }
}

bool Util::FindWithFullName(hr::GameObject* parent, const std::string& name, std::vector<hr::GameObject*>& outSet) {
  if (parent) collect(parent, outSet, [&](const hr::GameObject& g) { return g.name() == name; });
  return false;
}

bool Util::FindWithSubString(hr::GameObject* parent, const std::string& name, std::vector<hr::GameObject*>& outSet) {
  if (parent)
    collect(parent, outSet, [&](const hr::GameObject& g) { return g.name().find(name) != std::string::npos; });
  return false;
}

bool Util::FindWithTag(hr::GameObject* parent, const std::string& tag, std::vector<hr::GameObject*>& outSet) {
  if (parent) collect(parent, outSet, [&](const hr::GameObject& g) { return g.CompareTag(tag); });
  return false;
}

bool Util::IsInMainCamera(const hr::Bounds& b) {
  hr::Camera* cam = hr::Camera::main();
  if (!cam) return false;
  // A negative height means not yet measured; once set, later changes to the screen or
  // orthographicSize are not picked up. An orthographicSize of 5 on a 540 by 960 screen gives
  // height 10 and width 5.625.
  if (worldScreenHeight < 0) {
    worldScreenHeight = 2.f * cam->orthographicSize;
    worldScreenWidth =
        worldScreenHeight / static_cast<float>(hr::Screen::height()) * static_cast<float>(hr::Screen::width());
    halfHeight = worldScreenHeight * 0.5f;
    halfWidth = worldScreenWidth * 0.5f;
  }
  const hr::Vector3 c = cam->transform()->position();
  const float x0 = c.x - halfWidth, x1 = c.x + halfWidth, y0 = c.y - halfHeight, y1 = c.y + halfHeight;
  auto inside = [&](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  const hr::Vector3 mn = b.min(), mx = b.max();
  return inside(mn.x, mn.y) || inside(mn.x, mx.y) || inside(mx.x, mn.y) || inside(mx.x, mx.y);
}

// A tree with no renderer gives not-a-number corners, for which the comparisons fail, so the
// result is false.
bool Util::IsInMainCamera(hr::GameObject* go) { return IsInMainCamera(GetBounds(go)); }

std::string Util::ToRoman(uint32_t number) {
  static constexpr struct {
    uint32_t value;
    const char* symbols;
  } kTable[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  uint32_t n = std::min<uint32_t>(number, 3999);
  std::string out;
  // Rows run from large to small and include the subtractive pairs, so greedy subtraction is
  // enough: 1994 yields M, CM, XC, IV.
  for (const auto& row : kTable)
    while (n >= row.value) {
      out += row.symbols;
      n -= row.value;
    }
  return out;
}

// Points are drawn from the enclosing square and redrawn until one falls in the disc, which keeps
// the spread even; about 79 percent of draws pass. Radii 5 and 2 give a disc of radius 3, so a
// circle of radius 2 around the result still fits in the outer one.
hr::Vector2 Util::PointOfRandom(hr::Vector2 point, float radius_outer, float radius_inner) {
  const float r = radius_outer - radius_inner;
  while (true) {
    const float x = hr::Random::Range(point.x - r, point.x + r);
    const float y = hr::Random::Range(point.y - r, point.y + r);
    const float dx = x - point.x, dy = y - point.y;
    if (dx * dx + dy * dy <= r * r) return {x, y};
  }
}

// Comparing squares avoids a root; an offset exactly at the distance counts as inside.
bool Util::IsInRegion(float x_off, float y_off, float distance) {
  return x_off * x_off + y_off * y_off <= distance * distance;
}

// With radii 5 and 2, centres 2 apart give 4, below 5, so false; at 3 apart the inner circle
// touches the rim and the result is true.
bool Util::IsIntersect(hr::Vector2 p_outer, float r_outer, hr::Vector2 p_inner, float r_inner) {
  const float dx = p_outer.x - p_inner.x, dy = p_outer.y - p_inner.y;
  return std::sqrt(dx * dx + dy * dy) + r_inner >= r_outer;
}

}  // namespace Korvane::Game
