#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hr {
class Button;
class Component;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace hr

class EditorController;

// The editor's panels on the engine's interface canvas, laid out for 1280x720 and up: the
// toolbar (file, undo, play, points) and the palette along the top, the scene's list on the
// left (click to select and fly there; move up, down, remove), the inspector on the right
// (the selected object's components with their fields, through each component's one field
// listing, and a button for each tool), the problems over the view's foot, and the status
// line. Every button has its key, written on it.
class EditorPanels {
 public:
  explicit EditorPanels(EditorController& editor);
  ~EditorPanels();

  // The list and the inspector anew (the level or the selection changed).
  void rebuild();
  // What changes every frame: the status line, the title, the field being typed.
  void refresh();
  // Whether a screen point lies over a panel rather than the view.
  bool covers(hr::Vector2 screen) const;
  // A field (or the save-as path) has the keyboard.
  bool typing() const { return !editing_.empty(); }
  void askSaveAs();

 private:
  struct Row;
  hr::RectTransform* box(hr::Transform* parent, float x, float y, float w, float h, hr::Color c, bool catches = true);
  hr::Text* label(hr::Transform* parent, float x, float y, float w, float h, const std::string& text, int size,
                  hr::Color c, bool bold = false, bool right = false);
  hr::Button* button(hr::Transform* parent, float x, float y, float w, float h, const std::string& text,
                     std::function<void()> onClick, hr::Color face);
  void clear(hr::Transform* t);
  void buildToolbar();
  void buildList();
  void buildInspector();
  void buildProblems();
  float componentRows(hr::Transform* parent, hr::Component* c, float y);
  void startEdit(hr::Component* c, const hr::Field& f, const std::string& fieldName);
  void commitEdit();
  void typeInto();

  EditorController& editor_;
  hr::Ref<hr::GameObject> root_;
  hr::Ref<hr::RectTransform> toolbar_, list_, inspector_, problems_, status_;
  hr::Ref<hr::Text> statusText_, titleText_, editText_;
  int listTop_ = 0;  // the first row shown
  float inspectorScroll_ = 0, inspectorHeight_ = 0;
  hr::RefBase inspected_;  // what the inspector shows (its scroll is kept while it stays)
  // The field being typed into: its component, its name, the text so far.
  std::string editing_;
  std::string editValue_;
  hr::RefBase editComponent_;
  std::function<bool(const std::string&)> editApply_;
};
