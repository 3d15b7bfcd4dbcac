/*
 * Turns one hand's contacts with "Mount" colliders into TriggerSnow calls, true on entry and false
 * on exit, with `id` choosing the effect.
 */
#include "game/player/PlayerHandCollider.h"

#include "engine/physics/Collider.h"
#include "game/player/PlayerSystem.h"

void PlayerHandCollider::OnTriggerEnter(hr::Collider& other) {
  if (player && other.CompareTag("Mount")) player->TriggerSnow(id, true);
}

void PlayerHandCollider::OnTriggerExit(hr::Collider& other) {
  if (player && other.CompareTag("Mount")) player->TriggerSnow(id, false);
}

void PlayerHandCollider::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("player", player);
  v("id", id);
}
