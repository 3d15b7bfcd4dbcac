/*
 * Writes the multiplier into a text label at or below this object once, at start; later score
 * changes leave it.
 */
#include "game/track/Score.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/TextMesh.h"

void Score::Start() {
  if (hr::TextMesh* label = gameObject()->GetComponentInChildren<hr::TextMesh>(true))
    label->text = "x" + std::to_string(score);
}

void Score::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("score", score);
}
