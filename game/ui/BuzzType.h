#pragma once

// Kinds of vibration the racer asks for.
enum class BuzzType : int {
  Hit = 0,
  Die = 1,
  Win = 2,
};
