#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/level/LevelFile.h"
#include "engine/math/Color.h"

// A picture of a level for a track maker: the road seen from above (the race runs left to
// right along the longer side), the props marked in their colours, the start and the
// finish, the height profile under it, and a legend. RGBA8, bottom row first (as WritePng
// takes it).
struct TrackMapImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  hr::Color at(int x, int y) const;  // for tests
};
TrackMapImage DrawTrackMap(const LevelData& level, int width = 1280, int height = 860);

// The colour a prop type is marked in (the editor's palette uses them too).
hr::Color PropColor(const std::string& type);
