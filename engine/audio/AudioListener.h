#pragma once
#include "engine/core/Component.h"

namespace hr {

// The ears of the scene, normally on the main camera. Positioned sources are heard relative
// to the most recently enabled listener. `volume` and `pause` apply to all sound.
class AudioListener : public Behaviour {
  HR_COMPONENT(AudioListener)

 public:
  bool executeInEditMode() const override { return true; }
  static float volume();
  static void set_volume(float v);  // clamped to [0, 1]
  static bool pause();
  static void set_pause(bool p);
  // The active listener, or null.
  static AudioListener* current();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hr
