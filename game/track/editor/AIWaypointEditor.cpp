/*
 * Renames a waypoint folder's children in child order and toggles their renderers.
 */
#include "game/track/editor/AIWaypointEditor.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"

void AIWaypointEditor::Rename() {
  const auto& kids = transform()->children();
  // Numbering starts at 1 because the spline path's search begins at WP_1 and stops at the first
  // missing number.
  for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->set_name("WP_" + std::to_string(i + 1));
}

void AIWaypointEditor::ShowOrHide() {
  for (hr::Transform* child : transform()->children())
    if (auto* r = child->gameObject()->GetComponent<hr::Renderer>()) r->set_enabled(!r->enabled());
}

void AIWaypointEditor::visit(hr::FieldVisitor& v) {
  v("folderName", folderName);
  v("preName", preName);
  v("waypointMaterial", waypointMaterial);
  v("batchCreating", batchCreating);
}
