/*
 * Adds one to its count per trigger entry tagged "Coin", and exposes that count to visitors.
 */
#include "content/slider/RideCoins.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void RideCoins::OnTriggerEnter(hr::Collider& other) {
  if (other.CompareTag("Coin")) ++count;
}

void RideCoins::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("count", count);
}
