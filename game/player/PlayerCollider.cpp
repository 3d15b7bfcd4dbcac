/*
 * Forwards trigger contacts on the racer's body to TriggerEnter and TriggerExit, dropping them
 * while `player` is unset.
 */
#include "game/player/PlayerCollider.h"

#include "game/player/PlayerSystem.h"

void PlayerCollider::OnTriggerEnter(hr::Collider& other) {
  if (player) player->TriggerEnter(other);
}

void PlayerCollider::OnTriggerExit(hr::Collider& other) {
  if (player) player->TriggerExit(other);
}

void PlayerCollider::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("player", player);
}
