/*
 * Shows one of two things on the same bar and text each frame: the track pack's download while it
 * runs, then the scene load's progress.
 */
#include "game/ui/LoadingBar.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "framework/bundle/AssetBundleLoader.h"
#include "framework/bundle/AssetBundleMgr.h"
#include "engine/ui/Text.h"
#include "game/ui/SceneManage.h"

void LoadingBar::Update() {
  // A track pack downloading first: its progress and what it is doing.
  using Korvane::Game::AssetBundleMgr;
  if (!AssetBundleMgr::IsDownloadDone()) {
    if (fill) fill->fillAmount = AssetBundleMgr::loader->Progress();
    if (percent) percent->text = AssetBundleMgr::loader->StatusMsg();
    return;
  }
  // Until the loader has an operation the bar stands at 0.
  const hr::AsyncOperation* op = loader ? loader->operation() : nullptr;
  float done = op ? op->progress : 0.f;
  if (fill) fill->fillAmount = done;
  // Rounded down, so 0.999 still reads 99% and 100% means the load reports full progress.
  if (percent) percent->text = "LOADING " + std::to_string(static_cast<int>(std::floor(done * 100.f))) + "%";
}

void LoadingBar::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("loader", loader);
  v("fill", fill);
  v("percent", percent);
}
