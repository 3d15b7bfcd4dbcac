/*
 * Gives each event key its log text; a value without a case reads "Unknown".
 */
#include "framework/events/EventID.h"

namespace Korvane::Game {

const char* EventKeyName(EventID id) {
  switch (id) {
    case EventID::OnGameStart:
      return "OnGameStart";
    case EventID::OnStopSpawnEnemy:
      return "OnStopSpawnEnemy";
  }
  return "Unknown";
}

}  // namespace Korvane::Game
