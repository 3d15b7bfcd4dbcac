#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/TextAnchor.h"
#include "engine/math/Color.h"

namespace hr {

// A 3D text label in the world, in the transform's XY plane, read from the front (local -Z
// side, like a Quad). Holds its data headless; the renderer lays the glyphs out with the
// DejaVu atlas.
//
// Size: one line is `characterSize` world units tall at the default `fontSize` of 10;
// `fontSize` scales the text with it (a label at fontSize 20 is twice as big).
class TextMesh : public Behaviour {
  HR_COMPONENT(TextMesh)
 public:
  bool executeInEditMode() const override { return true; }
  std::string text;
  Color color = Color::white();
  float characterSize = 1.f;
  int fontSize = 10;
  float lineSpacing = 1.f;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool bold = false;
  bool billboard = false;  // turn to face the camera

  // World height of one line.
  float lineHeight() const { return characterSize * static_cast<float>(fontSize) / 10.f; }

  void visit(FieldVisitor& v) override {
    v("text", text);
    v("color", color);
    v("characterSize", characterSize);
    v("fontSize", fontSize);
    v("lineSpacing", lineSpacing);
    v("anchor", anchor);
    v("bold", bold);
    v("billboard", billboard);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;
  int sceneSlot_ = -1;
};

}  // namespace hr
