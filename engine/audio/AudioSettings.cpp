/*
 * Answers clock and output rate queries from the current engine's audio module, which is added if
 * missing.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioModule.h"

namespace hr::AudioSettings {

double dspTime() {
  Engine* e = Engine::currentOrNull();
  return e ? AudioModule::Of(*e).dspTime() : 0.0;
}

int outputSampleRate() {
  Engine* e = Engine::currentOrNull();
  return e ? AudioModule::Of(*e).sampleRate() : 0;
}

}  // namespace hr::AudioSettings
