#pragma once

// What the racer asks the sound manager to play: 0 to 5 one-shots, 6 to 8 rolling sounds.
enum class SoundType : int {
  PlayerDie = 0,
  PlayerHit = 1,
  PlayerJump = 2,
  PlayerLand = 3,
  PlayerSpeedup = 4,
  PlayerFinish = 5,
  PlayerRollRoad = 6,
  PlayerRollSnow = 7,
  PlayerRollFly = 8,
};
