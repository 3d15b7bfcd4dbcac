#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace hr {

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text in its rect, laid out from the font atlas (DejaVu Sans unless `font` is set).
// With resizeTextForBestFit the size shrinks from resizeTextMaxSize down to
// resizeTextMinSize until the text fits. An Outline on the same object draws it outlined.
class Text : public Graphic {
  HR_COMPONENT(Text)

 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default(fontStyle == Bold)
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The font drawn with (the default one when `font` is null).
  std::shared_ptr<Font> activeFont() const;
  // The layout in the rect's local space, as drawn.
  TextLayout layout();
  // Width and height of the text unwrapped at fontSize.
  float preferredWidth() { return preferredSize().x; }
  float preferredHeight() { return preferredSize().y; }
  Vector2 preferredSize();

  void appendQuads(std::vector<UiQuad>& out, float alpha) override;
  void visit(FieldVisitor& v) override;
};

}  // namespace hr
