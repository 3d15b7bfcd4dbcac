#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Holds the boot scene's race load back while a track pack downloads: the object carrying
// SceneManage waits inactive and is switched on once the download has ended, however it
// ended, so the race is built with the tracks that are there by then.
class DownloadGate : public hr::Behaviour {
  HR_COMPONENT(DownloadGate)

 public:
  hr::Ref<hr::GameObject> held;

  void Update() override;
  void visit(hr::FieldVisitor& v) override;
};
