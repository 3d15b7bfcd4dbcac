#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

// The boot scene's only job: start loading the race scene.
class SceneManage : public hr::Behaviour {
  HR_COMPONENT(SceneManage)

 public:
  void Start() override;
  // The race scene's load once started (null before), for a loading display to follow.
  const hr::AsyncOperation* operation() const { return op_.get(); }

 private:
  std::shared_ptr<hr::AsyncOperation> op_;
};
