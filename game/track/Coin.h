#pragma once
#include "engine/core/Component.h"
#include "engine/graphics/Renderer.h"

// A spinning pickup, hidden when the player's racer touches it. The money itself is given by
// the racer's contact handling.
class Coin : public hr::Behaviour {
  HR_COMPONENT(Coin)
 public:
  hr::Ref<hr::MeshRenderer> render;

  void Update() override;
  void OnTriggerEnter(hr::Collider& other) override;
  // Puts the coin 1 unit above the road below it; leaves it alone without road in reach.
  void Land();
  void visit(hr::FieldVisitor& v) override;
};
