/*
 * Polls the download each frame, then activates `held` and disables itself so this happens once.
 */
#include "game/ui/DownloadGate.h"

#include "framework/bundle/AssetBundleMgr.h"

void DownloadGate::Update() {
  if (!Korvane::Game::AssetBundleMgr::IsDownloadDone()) return;
  if (held) held->SetActive(true);
  set_enabled(false);
}

void DownloadGate::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("held", held);
}
