#pragma once
#include <string>

#include "content/level/LevelFile.h"

// Level files written from a level. The text has one layout, that of the shipped levels:
// the road on one line, a control point a line, a prop a line with its keys in one order.
// So a level read and written back unchanged gives the same bytes, and a change shows in a
// diff as the lines it touched. Keys the game does not read are written back as they came.
//
// A key added to the loader is added here too: the round-trip test over levels/ shows one
// that is missing.

// The file's text.
std::string LevelText(const LevelData& level);

// Writes the level over `path` atomically: the old file stays whole until the new one is
// complete. False with `error` (one line naming the file) when it could not be written.
bool WriteLevelFile(const std::string& path, const LevelData& level, std::string& error);
