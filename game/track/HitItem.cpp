/*
 * Looks up both physics parts once in Awake; the getters only hand back those references, so call
 * them afterwards.
 */
#include "game/track/HitItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void HitItem::Awake() {
  rb = GetComponent<hr::Rigidbody>();
  colli = GetComponent<hr::Collider>();
}

hr::Rigidbody* HitItem::body() const { return rb.get(); }
hr::Collider* HitItem::collider() const { return colli.get(); }
