#pragma once
#include "engine/core/Component.h"

// Counts the coins the tube rider takes: on the rider's body, beside its contact relay, it
// sees every "Coin" volume the body enters (the coin hides itself on the same contact).
class RideCoins : public hr::Behaviour {
  HR_COMPONENT(RideCoins)

 public:
  int count = 0;
  static constexpr int kValue = 10;  // money a coin is worth, as in the race

  void OnTriggerEnter(hr::Collider& other) override;
  void visit(hr::FieldVisitor& v) override;
};
