/*
 * Keeps the global volume and pause in variables shared by all listeners, and tracks the listener
 * enabled last.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace hr {
namespace {
float g_volume = 1.f;
bool g_pause = false;
Ref<AudioListener> g_current;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::set_volume(float v) { g_volume = std::clamp(v, 0.f, 1.f); }
bool AudioListener::pause() { return g_pause; }
void AudioListener::set_pause(bool p) { g_pause = p; }
AudioListener* AudioListener::current() { return g_current.get(); }

void AudioListener::OnEnable() { g_current = this; }
void AudioListener::OnDisable() {
  // Disabling an older listener leaves the newer one active; when the current one goes, no earlier
  // one takes over.
  if (g_current.get() == this) g_current = nullptr;
}

}  // namespace hr
