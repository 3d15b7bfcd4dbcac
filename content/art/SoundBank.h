#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

class SoundManager;

// The race's sounds, synthesised in code: the music loop, the racer's one-shot effects and
// its three rolling loops. Made once per run and shared by every race scene.
namespace SoundBank {

inline constexpr int kRate = 22050;

struct Clips {
  std::shared_ptr<hr::AudioClip> music, die, hit, jump, land, speedup, finish, rollRoad, rollSnow, rollFly;
  std::vector<std::shared_ptr<hr::AudioClip>> knockOuts;  // an opponent blown apart, in a few pitches
};

// Starts making the clips on a worker thread (where there are threads), so the first race
// scene finds them ready instead of synthesising them on the way to its first frame.
void Prepare();
// The clips; waits for Prepare()'s worker, or makes them here when none was started.
const Clips& Get();
// Hands the clips to the sound manager.
void Fill(SoundManager& sm);

}  // namespace SoundBank
