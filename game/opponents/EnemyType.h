#pragma once

// Colour of an opponent; indexes the spawner's materials and marker sprites.
enum class EnemyType : int {
  Blue = 0,
  Black = 1,
  Green = 2,
  Orange = 3,
  Pink = 4,
  Purple = 5,
  Yellow = 6,
  None = 7,
};
