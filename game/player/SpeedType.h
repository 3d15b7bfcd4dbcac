#pragma once

// How the joystick says the finger is steering; sent with every steering message.
enum class SpeedType : int {
  STOP = 0,
  NORMAL = 1,
  FAST = 2,
};
