#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Korvane::Game {

// A clip with the volume it is played at.
struct InfoClip {
  std::shared_ptr<hr::AudioClip> clip;
  float volume = 1.f;
};

}  // namespace Korvane::Game
