#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Korvane::Game {

// One object a pool has made, and whether it is handed out.
struct GOPoolElement {
  explicit GOPoolElement(hr::GameObject* obj) : go(obj) {}

  bool isUsed = false;
  hr::Ref<hr::GameObject> go;
};

}  // namespace Korvane::Game
