/*
 * Forwards the body's trigger contacts to the racer in player; while that is unset, they are
 * dropped.
 */
#include "game/slider/PlayerCollider2.h"

#include "game/slider/PlayerCtl.h"

void PlayerCollider2::OnTriggerEnter(hr::Collider& other) {
  if (player) player->TriggerEnter(other);
}

void PlayerCollider2::OnTriggerExit(hr::Collider& other) {
  if (player) player->TriggerExit(other);
}

void PlayerCollider2::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("player", player);
}
