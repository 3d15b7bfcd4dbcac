#include "engine/graphics/Gizmos.h"

#include "engine/core/Engine.h"

namespace hr {

namespace {
std::vector<GizmoLine>* g_lines = nullptr;  // the gathering under way, if any
}  // namespace

Color Gizmos::color = Color::white();

void Gizmos::DrawLine(Vector3 from, Vector3 to) {
  if (g_lines) g_lines->push_back({from, to, color});
}

std::vector<GizmoLine> Gizmos::Collect(Engine& engine) {
  std::vector<GizmoLine> lines;
  std::vector<GizmoLine>* outer = g_lines;
  g_lines = &lines;
  color = Color::white();
  // Handles and an index loop: a drawing hook may create or destroy objects.
  std::vector<RefBase> behaviours;
  for (size_t i = 0; i < engine.objects().size(); ++i) {
    const GameObject* go = engine.objects()[i].get();
    if (!go->activeInHierarchy() || go->isTemplate()) continue;
    for (const auto& c : go->components())
      if (c->isBehaviour() && c->alive()) behaviours.emplace_back(c.get());
  }
  for (RefBase& r : behaviours)
    if (auto* b = static_cast<Behaviour*>(r.object()); b && b->isActiveAndEnabled()) b->OnDrawGizmos();
  g_lines = outer;
  return lines;
}

}  // namespace hr
