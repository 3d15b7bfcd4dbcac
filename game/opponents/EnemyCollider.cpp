/*
 * Contacts are dropped while `enemy` is unset; otherwise Enemy::TriggerEnter sorts them by tag.
 */
#include "game/opponents/EnemyCollider.h"

#include "game/opponents/Enemy.h"

void EnemyCollider::OnTriggerEnter(hr::Collider& other) {
  if (enemy) enemy->TriggerEnter(other);
}

void EnemyCollider::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("enemy", enemy);
}
