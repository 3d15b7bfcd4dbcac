#pragma once
#include <memory>
#include <optional>

#include "content/editor/EditorDocument.h"
#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"

class EditorController;

// The 3D view of the editor: picking a point or a prop by clicking near its marker (markers
// are drawn over the scene, so a point sunk in the road is still picked), dragging it (a point
// over the ground at its height, or up and down by its height handle or with shift; a prop
// along and across the road), and the markers and handles themselves.
class EditorView {
 public:
  explicit EditorView(EditorController& editor);
  ~EditorView();

  void update();
  // Markers for the points and props, and the handles of the selection, over the scene.
  void drawMarkers();
  // The selected point's ring on the ground plane, among the editor's lines.
  void drawGizmos();
  // Whether the pointer is over the view (not over a panel).
  bool mouseInView() const;

 private:
  struct Hit {
    int point = -1, prop = -1;
    bool height = false;  // the selected point's height handle
  };
  Hit pick(hr::Vector2 screen) const;
  void beginDrag(const Hit& hit, hr::Vector2 screen);
  void drag(hr::Vector2 screen);
  void endDrag();
  std::optional<hr::Vector2> onScreen(hr::Vector3 world) const;

  EditorController& editor_;
  std::shared_ptr<hr::Texture> ring_, dot_, square_;
  // The drag under way.
  bool dragging_ = false, moved_ = false, heightDrag_ = false;
  int dragPoint_ = -1, dragProp_ = -1;
  hr::Vector2 pressAt_;
  float startHeight_ = 0;
  hr::Vector3 grabOffset_;
  EditorDocument working_;  // the level as the drag has it so far
};
