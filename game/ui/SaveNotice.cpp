/*
 * Polls the preferences store every frame and switches the panel just when its active state
 * differs from the failing state.
 */
#include "game/ui/SaveNotice.h"

#include "engine/core/PlayerPrefs.h"

void SaveNotice::Update() {
  if (!panel) return;
  const bool failing = hr::PlayerPrefs::SaveFailing();
  if (panel->gameObject()->activeSelf() != failing) panel->gameObject()->SetActive(failing);
}

void SaveNotice::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("panel", panel);
}
