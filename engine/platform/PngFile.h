#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hr {

// Writes RGBA8 pixels (bottom row first, as GL reads them) to a PNG file, top row first.
// False with `error` set when the size is wrong or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace hr
