#pragma once
#include "engine/core/Component.h"

// The boot scene's only job: start loading the race scene.
class SceneManage : public hr::Behaviour {
  HR_COMPONENT(SceneManage)

 public:
  void Start() override;
};
