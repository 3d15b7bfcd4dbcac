/*
 * Polls the loader's operation every frame and copies its progress to the bar and its label,
 * showing 0 while no operation exists.
 */
#include "game/ui/LoadingBar.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SceneManage.h"

void LoadingBar::Update() {
  const hr::AsyncOperation* op = loader ? loader->operation() : nullptr;
  float done = op ? op->progress : 0.f;
  if (fill) fill->fillAmount = done;
  // Rounded down: 0.999 reads 99%.
  if (percent) percent->text = "LOADING " + std::to_string(static_cast<int>(std::floor(done * 100.f))) + "%";
}

void LoadingBar::visit(hr::FieldVisitor& v) {
  Behaviour::visit(v);
  v("loader", loader);
  v("fill", fill);
  v("percent", percent);
}
