#pragma once
#include <string>

#include "content/level/LevelFile.h"

// The track a new level starts from: a short run of bends downhill with a pad, a jump pad,
// a line of coins, a stone and a parked car, the end of spawning before the finish, and
// ten boards. It loads and has no problem (LevelProblems), so a track maker starts from
// something that races.
LevelData StarterLevel(const std::string& name = "New track");
