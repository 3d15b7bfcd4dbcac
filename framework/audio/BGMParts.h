#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Korvane::Game {

// One piece of music: an intro played once, then a loop that follows it without a gap.
// Either may be empty.
struct BGMParts {
  std::shared_ptr<hr::AudioClip> intro;
  std::shared_ptr<hr::AudioClip> loop;
};

}  // namespace Korvane::Game
