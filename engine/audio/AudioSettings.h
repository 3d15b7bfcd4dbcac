#pragma once

namespace hr {

// The audio clock of the current engine.
namespace AudioSettings {
// Seconds of audio time since the audio module started: real time with a device, the
// engine's unscaled time when silent. 0 without an engine.
double dspTime();
int outputSampleRate();
}  // namespace AudioSettings

}  // namespace hr
