#include "engine/platform/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

namespace hr {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no picture to write";
    return false;
  }
  // Probe the path first so a bad directory gets the system's reason, not just "failed".
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(f);
  int stride = width * 4;
  // A negative stride from the last row writes GL's bottom-up rows top-down.
  const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png(path.c_str(), width, height, 4, last, -stride)) {
    std::remove(path.c_str());
    error = path + ": could not write the PNG";
    return false;
  }
  return true;
}

}  // namespace hr
