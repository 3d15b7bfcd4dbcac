/*
 * Spins the coin every frame, hides it on contact with the player, and can drop it onto the road
 * on request.
 */
#include "game/track/Coin.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void Coin::Update() {
  // Per frame, not per second: the spin follows the frame rate.
  transform()->Rotate(hr::Vector3(0, 0, 5.f));
}

void Coin::OnTriggerEnter(hr::Collider& other) {
  if (other.CompareTag("Player")) gameObject()->SetActive(false);
}

void Coin::Land() {
  hr::RaycastHit hit;
  // The ray starts at the coin itself, so only road below it counts: a hit at height 2 puts the
  // coin at 3.
  if (hr::Physics::Raycast(transform()->position(), hr::Vector3::down(), hit, 1000.f, hr::LayerMask::GetMask("Road")))
    transform()->set_position(hit.point + hr::Vector3(0, 1, 0));
}

void Coin::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("render", render);
}
