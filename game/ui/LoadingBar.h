#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace hr {
class Image;
class Text;
}  // namespace hr
class SceneManage;

// The boot scene's progress bar: fills as the race scene's load goes on, with the share
// done in words beside it.
class LoadingBar : public hr::Behaviour {
  HR_COMPONENT(LoadingBar)

 public:
  hr::Ref<SceneManage> loader;
  hr::Ref<hr::Image> fill;    // a filled image
  hr::Ref<hr::Text> percent;  // "LOADING 40%"

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
