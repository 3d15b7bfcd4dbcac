#pragma once
#include <cstdint>

namespace Korvane::Game {

// The game's event bus keys.
enum class EventID : int32_t {
  OnGameStart = 0,
  OnStopSpawnEnemy = 1,
};

// Text form of a key, as the bus writes it in its log (found by argument lookup).
const char* EventKeyName(EventID id);

}  // namespace Korvane::Game
