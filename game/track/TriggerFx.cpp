/*
 * Contact with the player turns on the effect, then the camera's weather; either is skipped alone
 * if its reference is missing.
 */
#include "game/track/TriggerFx.h"

#include "engine/physics/Collider.h"
#include "game/camera/CameraCtl.h"
#include "game/player/PlayerSystem.h"

void TriggerFx::OnTriggerEnter(hr::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (fx) fx->SetActive(true);
  PlayerSystem* player = PlayerSystem::S();
  if (player && player->cameraCtl) player->cameraCtl->OpenWeather(true);
}

void TriggerFx::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("fx", fx);
}
