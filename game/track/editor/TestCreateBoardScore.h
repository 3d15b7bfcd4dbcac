#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/TextMesh.h"
#include "engine/math/Vector3.h"

// On the score boards' parent: clears the boards' number labels.
class TestCreateBoardScore : public hr::Behaviour {
  HR_COMPONENT(TestCreateBoardScore)
 public:
  hr::Ref<hr::TextMesh> tmp;  // carried; nothing reads it
  hr::Vector2 offset;         // carried; nothing reads it

  // Destroys at once every 3D text label on this object or below it, each with its object.
  void CreateText();

  void visit(hr::FieldVisitor& v) override;
};
