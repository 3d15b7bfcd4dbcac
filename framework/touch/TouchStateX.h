#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Korvane::Game {

// What the pointer went down on this frame.
struct TouchStateX {
  TouchStateX(hr::Vector3 pos_, hr::Ref<hr::GameObject> target_) : pos(pos_), target(std::move(target_)) {}
  hr::Vector3 pos;                 // screen pixels, z = 0
  hr::Ref<hr::GameObject> target;  // UI element or scene object hit; may be empty
};

}  // namespace Korvane::Game
