#pragma once
#include "engine/core/Component.h"

// Carried by the racer's object in the scene; it has no behaviour.
class PlayerMoveCtl : public hr::Behaviour {
  HR_COMPONENT(PlayerMoveCtl)
};
